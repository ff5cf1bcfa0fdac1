/*
 * Opens a surfaceless OpenGL context in one pass through the constructor: display, config, API,
 * context, make current. The first step that fails writes `problem` and returns with `context`
 * still null, which is what IsValid reports. MakeCurrent and the destructor then work from the
 * stored `display` and `context`.
 */
#include "engine/render/EglContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

namespace qv {

EglContext::EglContext(Api a) : api(a) {
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        problem = "EGL has no eglGetPlatformDisplayEXT";
        return;
    }
    EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (d == EGL_NO_DISPLAY || !eglInitialize(d, &major, &minor)) {
        problem = "no surfaceless EGL display";
        return;
    }
    // Stored only once it is initialised, so after an earlier failure the destructor makes no EGL
    // calls.
    display = d;
    const bool gles = api == Api::GLES3;
    // The surface type is named even though no surface is made: EGL's default asks for window
    // support, which a surfaceless platform lacks.
    const EGLint configAttribs[] = {EGL_SURFACE_TYPE,
                                    EGL_PBUFFER_BIT,
                                    EGL_RED_SIZE,
                                    8,
                                    EGL_GREEN_SIZE,
                                    8,
                                    EGL_BLUE_SIZE,
                                    8,
                                    EGL_ALPHA_SIZE,
                                    8,
                                    EGL_DEPTH_SIZE,
                                    24,
                                    EGL_RENDERABLE_TYPE,
                                    gles ? EGL_OPENGL_ES3_BIT : EGL_OPENGL_BIT,
                                    EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig can succeed without finding a match, so the count is tested too.
    if (!eglChooseConfig(d, configAttribs, &config, 1, &count) || count == 0) {
        problem = "no RGBA8 EGL config";
        return;
    }
    // eglCreateContext makes a context for the API bound at that moment, so this must come first.
    if (!eglBindAPI(gles ? EGL_OPENGL_ES_API : EGL_OPENGL_API)) {
        problem = "EGL cannot bind the API";
        return;
    }
    const EGLint glAttribs[] = {EGL_CONTEXT_MAJOR_VERSION,
                                3,
                                EGL_CONTEXT_MINOR_VERSION,
                                3,
                                EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                EGL_NONE};
    const EGLint esAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    EGLContext c = eglCreateContext(d, config, EGL_NO_CONTEXT, gles ? esAttribs : glAttribs);
    if (c == EGL_NO_CONTEXT) {
        problem = gles ? "no OpenGL ES 3.0 context" : "no OpenGL 3.3 core context";
        return;
    }
    if (!eglMakeCurrent(d, EGL_NO_SURFACE, EGL_NO_SURFACE, c)) {
        // `context` is not set yet, so the destructor would not free this one.
        eglDestroyContext(d, c);
        problem = "the surfaceless context cannot be made current";
        return;
    }
    context = c;
}

EglContext::~EglContext() {
    if (display) {
        // A context that is still current is only marked for deletion, so it is released first.
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (context) {
            eglDestroyContext(display, context);
        }
        // The display is shared by every context of the process; leave it initialised.
    }
}

bool EglContext::MakeCurrent() {
    if (!context) {
        return false;
    }
    // The bound API is per-thread state that another EglContext may have switched.
    eglBindAPI(api == Api::GLES3 ? EGL_OPENGL_ES_API : EGL_OPENGL_API);
    return eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context) == EGL_TRUE;
}

}  // namespace qv
