/*
 * Asks the current GL context for dedicated video memory, trying one source after another and
 * reporting zero with an explanation when none applies. Software renderers are ruled out first by
 * name, then the two GL vendor extensions are tried, then GLX through entry points fetched at run
 * time. The GL queries may leave error flags behind, so these are drained before the result is
 * returned.
 */
#include "engine/app/GraphicsMemoryProbe.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>
#include <SDL2/SDL.h>

#include <cstring>

namespace qv {
namespace {

// Tokens of the vendor extensions; glcorearb.h carries core tokens only.
constexpr GLenum kNvxDedicatedVidmemKb = 0x9047;
constexpr GLenum kAtiTextureFreeMemory = 0x87FC;
constexpr int kGlxRendererVideoMemoryMesa = 0x8187;
constexpr int kGlxRendererUnifiedMemoryMesa = 0x8188;

using GlxGetCurrentDisplay = void* (*)();
using GlxQueryExtensionsString = const char* (*)(void*, int);
using GlxQueryRendererInteger = int (*)(int, unsigned int*);

// Walks the indexed extension list, because core profiles no longer offer the single extension
// string.
bool HasGlExtension(const char* name) {
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const auto* ext = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (ext != nullptr && std::strcmp(ext, name) == 0) {
            return true;
        }
    }
    return false;
}

// Matches whole space-separated words, since a plain substring search would accept a longer name.
// Looking for "GLX_A" in "GLX_AB GLX_A", the hit at offset 0 is rejected because 'B' follows, and
// the search resumes one character on and accepts offset 7.
bool ListHasWord(const char* list, const char* word) {
    if (list == nullptr) {
        return false;
    }
    const size_t len = std::strlen(word);
    for (const char* p = std::strstr(list, word); p != nullptr; p = std::strstr(p + 1, word)) {
        const bool startOk = p == list || p[-1] == ' ';
        const bool endOk = p[len] == '\0' || p[len] == ' ';
        if (startOk && endOk) {
            return true;
        }
    }
    return false;
}

// GLX is only there when SDL drives X11 through GLX; under EGL (offscreen, wayland) asking
// GLVND for glX entry points may hand back stubs, so the driver name gates the attempt and the
// extension string confirms it.
int ReadGlxMesaMB() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "x11") != 0) {
        return 0;
    }
    auto getDisplay = reinterpret_cast<GlxGetCurrentDisplay>(SDL_GL_GetProcAddress("glXGetCurrentDisplay"));
    auto queryExtensions =
        reinterpret_cast<GlxQueryExtensionsString>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
    auto queryInteger = reinterpret_cast<GlxQueryRendererInteger>(
        SDL_GL_GetProcAddress("glXQueryCurrentRendererIntegerMESA"));
    if (getDisplay == nullptr || queryExtensions == nullptr || queryInteger == nullptr) {
        return 0;
    }
    void* display = getDisplay();
    if (display == nullptr || !ListHasWord(queryExtensions(display, 0), "GLX_MESA_query_renderer")) {
        return 0;
    }
    unsigned int unified = 0;
    unsigned int megabytes = 0;
    // If this query itself fails, the renderer is not treated as unified and the video memory
    // query still runs.
    if (queryInteger(kGlxRendererUnifiedMemoryMesa, &unified) && unified != 0) {
        return 0;  // shared with the CPU: not dedicated memory
    }
    if (!queryInteger(kGlxRendererVideoMemoryMesa, &megabytes)) {
        return 0;
    }
    return static_cast<int>(megabytes);
}

void DrainGlErrors() {
    // Each call returns and clears one error flag, so several may be needed. The bound of 16 stops
    // the loop from spinning forever if the context keeps reporting an error.
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
}

}  // namespace

bool GraphicsMemoryProbe::IsSoftwareRenderer(const std::string& renderer) {
    for (const char* name : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer", "swrast"}) {
        // A substring test, because renderer strings usually carry version details after the name.
        if (renderer.find(name) != std::string::npos) {
            return true;
        }
    }
    return false;
}

GraphicsMemoryProbe::Reading GraphicsMemoryProbe::ReadCurrentContext() {
    const auto* rendererText = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string renderer = rendererText != nullptr ? rendererText : "";
    Reading reading;
    if (IsSoftwareRenderer(renderer)) {
        reading.source = "software renderer (" + renderer + "), no dedicated memory";
    } else if (HasGlExtension("GL_NVX_gpu_memory_info")) {
        // The extension's presence picks this branch, not its value: a reading of 0 is final and
        // the later sources are not tried. Values are in kB, so 8388608 becomes 8192 MB.
        GLint kb = 0;
        glGetIntegerv(kNvxDedicatedVidmemKb, &kb);
        reading = {kb / 1024, "GL_NVX_gpu_memory_info"};
    } else if (HasGlExtension("GL_ATI_meminfo")) {
        // The query writes four integers, so the array needs all four slots although only the
        // first, the total free memory, is used.
        GLint values[4] = {0, 0, 0, 0};
        glGetIntegerv(kAtiTextureFreeMemory, values);
        reading = {values[0] / 1024, "GL_ATI_meminfo"};
    } else if (int mb = ReadGlxMesaMB(); mb > 0) {
        reading = {mb, "GLX_MESA_query_renderer"};
    } else {
        reading.source = "no memory extension on " + renderer;
    }
    DrainGlErrors();
    // Negative driver values become 0, which callers read as no reading, though the source text
    // still names the extension.
    if (reading.megabytes < 0) {
        reading.megabytes = 0;
    }
    return reading;
}

}  // namespace qv
