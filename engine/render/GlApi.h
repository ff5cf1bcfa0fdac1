#pragma once
// The one place that pulls in OpenGL. No loader: on Linux GLVND exports every core entry point,
// on Android the GLES 3 library does.
#if defined(__ANDROID__)
#include <GLES3/gl3.h>
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES
#endif
#include <GL/glcorearb.h>
#endif
