#pragma once
#include <string>

namespace qv {

/// Asks the current GL context how much dedicated graphics memory it has. Only drivers that
/// expose a vendor extension can say; everything else (software GL, unified-memory GPUs)
/// answers "no reading" and DeviceInfo falls back to its shared-memory reading.
class GraphicsMemoryProbe {
  public:
    /// One answer from the driver.
    struct Reading {
        /// Dedicated graphics memory in MB; 0 = the context gave no reading.
        int megabytes = 0;
        /// The extension that answered, or why there was no answer; for the log.
        std::string source;
    };

    /// Reads the current context. Needs a current GL context on this thread; leaves no GL error
    /// behind. Order: GL_NVX_gpu_memory_info (dedicated video memory),
    /// GL_ATI_meminfo (free texture memory: the only size that extension gives),
    /// GLX_MESA_query_renderer (video memory, skipped when the renderer reports unified memory;
    /// only under SDL's x11 driver). Software renderers give no reading.
    static Reading ReadCurrentContext();

    /// True when a GL_RENDERER string names a software rasterizer (llvmpipe, softpipe,
    /// SwiftShader, ...), which has no memory of its own.
    static bool IsSoftwareRenderer(const std::string& renderer);
};

}  // namespace qv
