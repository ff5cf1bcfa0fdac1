#pragma once
#include <string>

namespace qv {

/// A GL context with no window and no display (Mesa's surfaceless EGL platform), for test
/// binaries, benchmarks and tools that render into framebuffer objects. The game binary uses
/// SDL's offscreen driver instead. Main thread only.
class EglContext {
  public:
    /// Which API the context speaks.
    enum class Api {
        OpenGL33,  ///< OpenGL 3.3 core profile
        GLES3      ///< OpenGL ES 3.0 (to check that shaders stay within GLSL ES 3.00)
    };
    /// Creates the context and makes it current. On failure IsValid() is false and Problem() says why;
    /// nothing is logged (callers decide whether that is an error or a skipped test).
    explicit EglContext(Api api = Api::OpenGL33);
    /// Releases and destroys the context.
    ~EglContext();
    EglContext(const EglContext&) = delete;
    EglContext& operator=(const EglContext&) = delete;

    bool IsValid() const { return context != nullptr; }
    const std::string& Problem() const { return problem; }
    bool IsGles() const { return api == Api::GLES3; }
    /// Makes this context current again (after another one was).
    bool MakeCurrent();

  private:
    Api api;
    void* display = nullptr;
    void* context = nullptr;
    std::string problem;
};

}  // namespace qv
