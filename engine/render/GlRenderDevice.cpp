/*
 * Turns the renderer's requests into OpenGL calls. Meshes, textures, render targets and programs
 * are handed out as plain GL object names, with 0 for failure or for nothing, and target 0 stands
 * for the default framebuffer. Bindings, viewport and draw state are mirrored in members so a
 * repeated request costs no GL call; code that changes GL behind the mirror has to correct it or
 * call InvalidateState. Calls build on each other: BindTarget before Clear, UseProgram before
 * SetUniform, SetInstances before DrawMeshInstanced. The GL context must be current from the
 * constructor through the destructor.
 */
#include "engine/render/GlRenderDevice.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/render/GlApi.h"

namespace qv {
namespace {

// What a vertex is on the device: 28 bytes against MeshVertex's 36. A software renderer keeps
// every buffer in main memory, and the scenery is a few hundred thousand flat-shaded vertices.
// The normal is signed-normalized 10:10:10 (plenty for lighting and the outline's normals);
// texture coordinates stay full floats, as road pictures repeat far along a piece.
struct DeviceVertex {
    float position[3];
    std::uint32_t normal;
    std::uint8_t color[4];
    float uv[2];
};
// 12 bytes of position, 4 of normal, 4 of colour and 8 of texture coordinates make 28. No member
// needs more than 4-byte alignment, so there is no padding to upload.
static_assert(sizeof(DeviceVertex) == 28, "the device vertex layout is packed by hand");

// Maps -1..1 to a 10-bit two's complement field: 1.0 gives 511 (0x1FF), 0.5 rounds to 256, and
// -1.0 gives -511, which the mask turns into 0x201. Values outside the range are clamped first, so
// they can't spill into the neighbouring fields.
std::uint32_t PackSnorm10(float v) {
    // NaN passes through clamp unchanged and lround has no defined result for it, so it becomes 0
    // here.
    if (!(v == v)) {
        v = 0.0f;  // NaN
    }
    const int q = static_cast<int>(std::lround(std::clamp(v, -1.0f, 1.0f) * 511.0f));
    return static_cast<std::uint32_t>(q) & 0x3FFu;
}

// Converts `count` vertices into the byte layout that CreateMesh describes to GL. `out` is
// resized, not recreated, so a buffer reused between calls keeps its capacity.
void PackVertices(const MeshVertex* in, std::size_t count, std::vector<unsigned char>& out) {
    out.resize(count * sizeof(DeviceVertex));
    for (std::size_t i = 0; i < count; ++i) {
        const MeshVertex& v = in[i];
        DeviceVertex d;
        d.position[0] = v.position.x;
        d.position[1] = v.position.y;
        d.position[2] = v.position.z;
        // x takes bits 0-9, y bits 10-19 and z bits 20-29, the order GL_INT_2_10_10_10_REV reads.
        // The top two bits, w, stay 0.
        d.normal =
            PackSnorm10(v.normal.x) | (PackSnorm10(v.normal.y) << 10) | (PackSnorm10(v.normal.z) << 20);
        std::memcpy(d.color, &v.color, 4);
        d.uv[0] = v.uv.x;
        d.uv[1] = v.uv.y;
        // Each vertex is built in a local and copied as bytes, because `out` is a plain byte array
        // and not an array of DeviceVertex.
        std::memcpy(out.data() + i * sizeof(DeviceVertex), &d, sizeof d);
    }
}

constexpr int kScratchUnit = 15;                // texture creation binds here so draw bindings stay intact
constexpr GLenum kMaxAnisotropyParam = 0x84FE;  // GL_TEXTURE_MAX_ANISOTROPY(_EXT)
constexpr GLenum kMaxAnisotropyLimit = 0x84FF;  // GL_MAX_TEXTURE_MAX_ANISOTROPY(_EXT)

// glGetString returns null on an error, and a std::string can't be built from null, so "?" stands
// in.
std::string GlText(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text ? text : "?";
}

// The three format arguments of glTexImage2D, which have to agree with each other. Multisampled
// renderbuffers use `internal` alone.
struct FormatTriple {
    GLint internal;
    GLenum format;
    GLenum type;
};

FormatTriple ColorFormat(TextureFormat f) {
    if (f == TextureFormat::RGB565) {
        return {GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
    }
    return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE};
}

// Sets the sampling of the texture bound to `target` on the active unit. Without mipmaps the
// minifying filter must be a plain one: GL's default expects a full mip chain, and a texture with
// just level 0 would count as incomplete.
void SetSampling(GLenum target, TextureFilter filter, TextureWrap wrap, bool mipmaps) {
    const GLint mag = filter == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR;
    GLint min = mag;
    if (mipmaps) {
        min = filter == TextureFilter::Nearest    ? GL_NEAREST_MIPMAP_NEAREST
              : filter == TextureFilter::Bilinear ? GL_LINEAR_MIPMAP_NEAREST
                                                  : GL_LINEAR_MIPMAP_LINEAR;
    }
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, mag);
    const GLint w = wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(target, GL_TEXTURE_WRAP_S, w);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, w);
}

UniformType ToUniformType(GLenum t) {
    switch (t) {
        case GL_FLOAT:
            return UniformType::Float;
        case GL_FLOAT_VEC2:
            return UniformType::Vec2;
        case GL_FLOAT_VEC3:
            return UniformType::Vec3;
        case GL_FLOAT_VEC4:
            return UniformType::Vec4;
        case GL_FLOAT_MAT3:
            return UniformType::Mat3;
        case GL_FLOAT_MAT4:
            return UniformType::Mat4;
        case GL_INT:
        // Booleans are reported as Int because glUniform1i can set them too.
        case GL_BOOL:
            return UniformType::Int;
        case GL_SAMPLER_2D:
            return UniformType::Sampler2D;
        case GL_SAMPLER_2D_SHADOW:
            return UniformType::SamplerShadow;
        default:
            return UniformType::Other;
    }
}

// Compiles one stage and returns its shader name, or 0 after appending the driver's log to
// `errors` when that is given. The failed shader is deleted here, so a caller has nothing to free.
GLuint Compile(GLenum stage, std::string_view source, std::string* errors) {
    GLuint shader = glCreateShader(stage);
    const GLchar* text = source.data();
    // The length is passed explicitly because a string_view need not end in a NUL.
    const GLint length = static_cast<GLint>(source.size());
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint logLength = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &logLength);
        // Some drivers report a log length of 0; at least one byte keeps the buffer valid. Going
        // through c_str() below then drops the terminating NUL that GL counts in the length.
        std::string log(static_cast<std::size_t>(std::max(logLength, 1)), '\0');
        glGetShaderInfoLog(shader, logLength, nullptr, log.data());
        if (errors) {
            *errors += (stage == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + std::string(log.c_str());
        }
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

// Asks the driver what it can do, then sets the GL state that the rest of the class relies on. The
// context has to be current already.
GlRenderDevice::GlRenderDevice(bool gles) : gles(gles) {
    description = GlText(GL_VERSION) + " on " + GlText(GL_RENDERER);
    GLint major = 0, minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    // glReleaseShaderCompiler belongs to GLES and came to desktop GL with 4.1 or the ES2
    // compatibility extension. EndFrame calls it only when this flag is set.
    canReleaseCompiler =
        gles || major > 4 || (major == 4 && minor >= 1) || HasExtension("GL_ARB_ES2_compatibility");
    GLint samples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &samples);
    maxSamples = std::max(1, samples);
    if (gles || HasExtension("GL_EXT_texture_filter_anisotropic") ||
        HasExtension("GL_ARB_texture_filter_anisotropic")) {
        // On desktop either extension is enough; on GLES only the EXT one counts. The limit is
        // trusted only if the query raised no error, and is otherwise 1, which makes CreateTexture
        // skip anisotropy.
        if (!gles || HasExtension("GL_EXT_texture_filter_anisotropic")) {
            GLfloat limit = 1.0f;
            glGetFloatv(kMaxAnisotropyLimit, &limit);
            maxAnisotropy = glGetError() == GL_NO_ERROR ? std::max(1.0f, limit) : 1.0f;
        }
    }
    // RGB565 is renderable on every GLES 3 device; desktop GL only has it with the ES2
    // compatibility feature, so ask the driver rather than assume.
    {
        // The test is done for real: a 4x4 RGB565 texture is attached to a framebuffer, and both
        // the texture creation and the completeness check must succeed.
        GLuint tex = 0, fbo = 0;
        glGenTextures(1, &tex);
        glActiveTexture(GL_TEXTURE0 + kScratchUnit);
        glBindTexture(GL_TEXTURE_2D, tex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB565, 4, 4, 0, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, nullptr);
        const bool texOk = glGetError() == GL_NO_ERROR;
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
        rgb565Renderable = texOk && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &fbo);
        glDeleteTextures(1, &tex);
        // glGetError hands out one recorded error at a time, so the loop empties them all. A
        // leftover from the test would otherwise make the first CreateTexture look like a failure.
        while (glGetError() != GL_NO_ERROR) {
        }
    }
    // A core profile refuses to draw without a vertex array bound, even when no attribute is read.
    // DrawFullScreenTriangle uses this one.
    glGenVertexArrays(1, &emptyVao);
    // Cameras see a left-handed world (+x right, +z forward), so front faces wind clockwise on screen.
    glFrontFace(GL_CW);
    // Rows are tightly packed in both directions, where GL by default pads each one to a multiple
    // of 4 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The RGB565 test above bound objects without telling the cached state, so the cache is reset
    // once everything is set up.
    InvalidateState();
    Log::Plain("Renderer: " + description + ", " + (gles ? "GLSL ES 3.00" : "GLSL 3.30") + ", up to " +
               std::to_string(maxSamples) + "x multisampling, RGB565 targets " +
               (rgb565Renderable ? "yes" : "no"));
}

// Frees the meshes, the targets with their attachments, and the two helper objects. All of this
// needs the context, so the device has to be destroyed before it.
GlRenderDevice::~GlRenderDevice() {
    for (auto& [vao, m] : meshes) {
        GLuint names[2] = {m.vbo, m.ebo};
        glDeleteBuffers(2, names);
        GLuint v = vao;
        glDeleteVertexArrays(1, &v);
    }
    // DestroyTarget erases from `targets`, which would invalidate the iterator of a loop over it,
    // so the ids are copied out first.
    std::vector<GpuId> ids;
    for (auto& [id, t] : targets) {
        ids.push_back(id);
    }
    for (GpuId id : ids) {
        DestroyTarget(id);
    }
    glDeleteVertexArrays(1, &emptyVao);
    if (instanceVbo) {
        glDeleteBuffers(1, &instanceVbo);
    }
}

// Walks the extensions by index, since a core profile no longer offers them as one string. Each
// call repeats the whole walk, so this suits start-up and not the draw path.
bool GlRenderDevice::HasExtension(const char* name) const {
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const auto* ext = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (ext && std::strcmp(ext, name) == 0) {
            return true;
        }
    }
    return false;
}

bool GlRenderDevice::SupportsRenderFormat(TextureFormat format) const {
    return format == TextureFormat::RGB565 ? rgb565Renderable : true;
}

// The returned id is the vertex array's name. The attribute layout (0 position, 1 normal, 2
// colour, 3 texture coordinates) is recorded in it once; later updates replace only buffer
// contents.
GpuId GlRenderDevice::CreateMesh(const MeshVertex* vertices, std::size_t vertexCount,
                                 const std::uint32_t* indices, std::size_t indexCount, bool dynamic) {
    GLuint vao = 0;
    glGenVertexArrays(1, &vao);
    MeshRecord m;
    m.dynamic = dynamic;
    GLuint buffers[2] = {0, 0};
    glGenBuffers(2, buffers);
    m.vbo = buffers[0];
    m.ebo = buffers[1];
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    // The index buffer binding is stored in the vertex array, so the array has to be bound first.
    // The vertex buffer is remembered through each glVertexAttribPointer call instead.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
    const GLsizei stride = sizeof(DeviceVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(DeviceVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_INT_2_10_10_10_REV, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(DeviceVertex, normal)));
    glEnableVertexAttribArray(2);
    // Colour bytes are normalized, so the shader sees 255 as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(DeviceVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(DeviceVertex, uv)));
    // The record must be in the map before UpdateMesh runs, because UpdateMesh looks the mesh up
    // by id and does nothing for an unknown one.
    meshes[vao] = m;
    UpdateMesh(vao, vertices, vertexCount, indices, indexCount);
    glBindVertexArray(0);
    return vao;
}

// Replaces all vertices and indices of a mesh; an unknown id is ignored. Buffer sizes in the
// record are capacities, so a dynamic mesh that shrinks can grow back without larger storage.
void GlRenderDevice::UpdateMesh(GpuId mesh, const MeshVertex* vertices, std::size_t vertexCount,
                                const std::uint32_t* indices, std::size_t indexCount) {
    auto it = meshes.find(mesh);
    if (it == meshes.end()) {
        return;
    }
    MeshRecord& m = it->second;
    const GLenum usage = m.dynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW;
    // Binding the vertex array also selects this mesh's index buffer, which the element buffer
    // uploads below write to. Without it they would hit whichever array was bound last.
    glBindVertexArray(mesh);
    PackVertices(vertices, vertexCount, packedVertices);
    const std::size_t vb = packedVertices.size();
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    // The orphaned storage keeps the old capacity. After 100 vertices (2800 bytes), an update with
    // 60 asks for 2800 bytes again and fills the first 1680.
    if (m.dynamic && vb <= m.vertexBytes && vb > 0) {
        // Orphan and refill: the driver hands out fresh storage instead of waiting on the GPU.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.vertexBytes), nullptr, usage);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vb), packedVertices.data());
    } else {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vb), packedVertices.data(), usage);
        m.vertexBytes = vb;
    }
    // Dynamic meshes keep 32-bit indices: their vertex count may grow past 16 bits between updates.
    m.shortIndices = !m.dynamic && vertexCount <= 65536;
    const void* indexData = indices;
    std::size_t ib = indexCount * sizeof(std::uint32_t);
    if (m.shortIndices) {
        shortIndices.assign(indices, indices + indexCount);
        indexData = shortIndices.data();
        ib = indexCount * sizeof(std::uint16_t);
    }
    // Static meshes get new storage each time, so its size matches the data. Dynamic ones
    // reallocate only to grow, and otherwise overwrite the start of the buffer; with no indices
    // nothing is uploaded.
    if (ib > m.indexBytes || !m.dynamic) {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(ib), indexData, usage);
        m.indexBytes = ib;
    } else if (ib > 0) {
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ib), indexData);
    }
    // Unbinding keeps a later element buffer binding from being recorded in this mesh.
    glBindVertexArray(0);
    ++stats.meshUploads;
}

void GlRenderDevice::DestroyMesh(GpuId mesh) {
    auto it = meshes.find(mesh);
    if (it == meshes.end()) {
        return;
    }
    GLuint names[2] = {it->second.vbo, it->second.ebo};
    glDeleteBuffers(2, names);
    GLuint vao = mesh;
    glDeleteVertexArrays(1, &vao);
    meshes.erase(it);
}

// Creates a texture on the scratch unit and returns its name, or 0 after logging an error. `rgba`
// may be null, which allocates storage with undefined contents, as CreateTarget does for
// attachments.
GpuId GlRenderDevice::CreateTexture(const TextureDesc& desc, const std::uint8_t* rgba) {
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glActiveTexture(GL_TEXTURE0 + kScratchUnit);
    // The unit and its binding are written to the cache by hand because these GL calls bypass
    // BindTexture.
    activeUnit = kScratchUnit;
    glBindTexture(GL_TEXTURE_2D, tex);
    boundTextures[kScratchUnit] = tex;
    // Depth textures take no pixels and ignore the requested wrap and mipmaps.
    if (desc.format == TextureFormat::Depth) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, desc.width, desc.height, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_SHORT, nullptr);
        // Compare mode makes a shadow sampler return the result of the depth test (reference <=
        // stored) instead of the stored depth.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        SetSampling(GL_TEXTURE_2D, desc.filter, TextureWrap::Clamp, false);
    } else {
        const FormatTriple f = ColorFormat(desc.format);
        if (desc.format == TextureFormat::RGBA8 || rgba == nullptr) {
            glTexImage2D(GL_TEXTURE_2D, 0, f.internal, desc.width, desc.height, 0, f.format, f.type, rgba);
        } else {
            // Pixels always arrive as RGBA8; let the driver convert them.
            glTexImage2D(GL_TEXTURE_2D, 0, f.internal, desc.width, desc.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         rgba);
        }
        SetSampling(GL_TEXTURE_2D, desc.filter, desc.wrap, desc.mipmaps);
        if (desc.mipmaps && rgba) {
            glGenerateMipmap(GL_TEXTURE_2D);
        }
        // The request is capped at the device limit: 16 on a device that allows 8 sets 8. A limit
        // of 1 means the parameter may not exist, so it isn't touched.
        if (desc.anisotropy > 1.0f && maxAnisotropy > 1.0f) {
            glTexParameterf(GL_TEXTURE_2D, kMaxAnisotropyParam, std::min(desc.anisotropy, maxAnisotropy));
        }
    }
    if (glGetError() != GL_NO_ERROR) {
        Log::Error("Renderer: texture " + std::to_string(desc.width) + "x" + std::to_string(desc.height) +
                   " could not be created");
        glDeleteTextures(1, &tex);
        boundTextures[kScratchUnit] = 0;
        return 0;
    }
    ++stats.textureUploads;
    return tex;
}

void GlRenderDevice::DestroyTexture(GpuId texture) {
    if (texture == 0) {
        return;
    }
    // GL drops a deleted texture from the units of the current context and may give its name to a
    // new one. A stale entry would make BindTexture skip binding that new texture.
    for (GpuId& b : boundTextures) {
        if (b == texture) {
            b = 0;
        }
    }
    GLuint t = texture;
    glDeleteTextures(1, &t);
}

// Builds a framebuffer with up to two colour attachments and optional depth, and returns its name
// or 0. The record keeps the clamped values, so asking for 8 samples on a device with at most 4
// stores 4.
GpuId GlRenderDevice::CreateTarget(const TargetDesc& d) {
    TargetRecord r;
    r.desc = d;
    r.desc.samples = std::clamp(d.samples, 1, maxSamples);
    r.desc.colorCount = std::clamp(d.colorCount, 0, 2);
    const bool msaa = r.desc.samples > 1;
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    for (int i = 0; i < r.desc.colorCount; ++i) {
        // The second attachment holds encoded depth and normals: always RGBA8.
        const TextureFormat fmt = i == 0 ? d.colorFormat : TextureFormat::RGBA8;
        const FormatTriple f = ColorFormat(fmt);
        // Multisampled attachments are renderbuffers and can't be sampled by a shader. Their
        // picture has to go through Resolve into a single-sampled target first.
        if (msaa) {
            glGenRenderbuffers(1, &r.colorBuffer[i]);
            glBindRenderbuffer(GL_RENDERBUFFER, r.colorBuffer[i]);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, r.desc.samples, static_cast<GLenum>(f.internal),
                                             d.width, d.height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + i, GL_RENDERBUFFER,
                                      r.colorBuffer[i]);
        } else {
            TextureDesc td;
            td.width = d.width;
            td.height = d.height;
            td.format = fmt;
            td.wrap = TextureWrap::Clamp;
            // CreateTexture changes texture bindings only, so the new framebuffer is still the one
            // bound for the attach call that follows.
            r.colorTex[i] = CreateTexture(td, nullptr);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + i, GL_TEXTURE_2D, r.colorTex[i], 0);
        }
    }
    if (d.depth) {
        // A depth texture is possible only without multisampling; otherwise the request falls back
        // to a renderbuffer, and TargetTexture has no depth texture to return.
        if (d.depthTexture && !msaa) {
            TextureDesc td;
            td.width = d.width;
            td.height = d.height;
            td.format = TextureFormat::Depth;
            td.filter = TextureFilter::Bilinear;
            r.depthTex = CreateTexture(td, nullptr);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, r.depthTex, 0);
        } else {
            glGenRenderbuffers(1, &r.depthBuffer);
            glBindRenderbuffer(GL_RENDERBUFFER, r.depthBuffer);
            if (msaa) {
                glRenderbufferStorageMultisample(GL_RENDERBUFFER, r.desc.samples, GL_DEPTH_COMPONENT24,
                                                 d.width, d.height);
            } else {
                glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, d.width, d.height);
            }
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, r.depthBuffer);
        }
    }
    const GLenum bufs[2] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
    // A new framebuffer draws to colour attachment 0 by default. A depth-only target has none, and
    // GL 3.3 would call it incomplete unless drawing and reading colour are turned off.
    if (r.desc.colorCount == 0) {
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
    } else {
        glDrawBuffers(r.desc.colorCount, bufs);
    }
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // The record is stored even if the status is bad, so that DestroyTarget below can find it and
    // free the attachments.
    targets[fbo] = r;
    boundTarget = ~0u;  // the binding changed under the cache
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("Renderer: render target " + std::to_string(d.width) + "x" + std::to_string(d.height) +
                   " is incomplete (status " + std::to_string(status) + ")");
        DestroyTarget(fbo);
        return 0;
    }
    return fbo;
}

// Deletes the framebuffer together with its textures and renderbuffers, so names got from
// TargetTexture are dead afterwards. Unknown ids are ignored.
void GlRenderDevice::DestroyTarget(GpuId target) {
    auto it = targets.find(target);
    if (it == targets.end()) {
        return;
    }
    TargetRecord& r = it->second;
    for (int i = 0; i < 2; ++i) {
        DestroyTexture(r.colorTex[i]);
        if (r.colorBuffer[i]) {
            glDeleteRenderbuffers(1, &r.colorBuffer[i]);
        }
    }
    DestroyTexture(r.depthTex);
    if (r.depthBuffer) {
        glDeleteRenderbuffers(1, &r.depthBuffer);
    }
    GLuint fbo = target;
    glDeleteFramebuffers(1, &fbo);
    targets.erase(it);
    // The name may be reused by the next target, and BindTarget would then take it for the one
    // already bound.
    if (boundTarget == target) {
        boundTarget = ~0u;
    }
}

// Index 0 or 1 selects a colour texture and a negative index the depth texture. Anything else, or
// an unknown target, gives 0. The target keeps ownership.
GpuId GlRenderDevice::TargetTexture(GpuId target, int index) const {
    auto it = targets.find(target);
    if (it == targets.end()) {
        return 0;
    }
    if (index < 0) {
        return it->second.depthTex;
    }
    return index < 2 ? it->second.colorTex[static_cast<std::size_t>(index)] : 0;
}

// Applies `secondOutput` to the bound target. The default framebuffer has no numbered attachments
// and a target with one colour has nothing to switch, so both are left alone.
void GlRenderDevice::ApplyDrawBuffers() {
    if (boundTarget == 0 || boundColorCount < 2) {
        return;
    }
    const GLenum both[2] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
    const GLenum first[2] = {GL_COLOR_ATTACHMENT0, GL_NONE};
    glDrawBuffers(2, secondOutput ? both : first);
}

// Binds a target and sets the viewport, each only when it differs from the cache. Binding another
// target turns the second output on again; binding the same one keeps what SetSecondOutput chose.
void GlRenderDevice::BindTarget(GpuId target, int x, int y, int width, int height) {
    if (target != boundTarget) {
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        boundTarget = target;
        auto it = targets.find(target);
        // The default framebuffer isn't in the map and counts as having one colour.
        boundColorCount = it != targets.end() ? it->second.desc.colorCount : 1;
        secondOutput = true;
        ApplyDrawBuffers();
        ++stats.targetBinds;
    }
    if (viewport != std::array<int, 4>{x, y, width, height}) {
        glViewport(x, y, width, height);
        viewport = {x, y, width, height};
    }
}

// The choice is remembered even when the bound target has fewer than two colours; ApplyDrawBuffers
// then makes no GL call.
void GlRenderDevice::SetSecondOutput(bool enabled) {
    if (enabled == secondOutput) {
        return;
    }
    secondOutput = enabled;
    ApplyDrawBuffers();
}

// Clears the bound target: `color` goes to the first attachment, `second` to the second, and depth
// to 1. GL limits clears to the scissor rectangle while scissoring is on.
void GlRenderDevice::Clear(bool clearColor, const glm::vec4& color, bool clearDepth,
                           const glm::vec4& second) {
    if (!clearColor && !clearDepth) {
        return;
    }
    const bool wasSecond = secondOutput;
    // A clear reaches only enabled draw buffers, so the second one is switched on for its duration
    // and put back at the end.
    SetSecondOutput(true);
    if (clearColor) {
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        if (boundColorCount > 0) {
            glClearBufferfv(GL_COLOR, 0, glm::value_ptr(color));
        }
        if (boundColorCount > 1) {
            glClearBufferfv(GL_COLOR, 1, glm::value_ptr(second));
        }
    }
    if (clearDepth) {
        // The depth mask applies to clears too, so writing must be on. The cached state is changed
        // with it, so that the next SetState turns writing off again if it wants that.
        if (!stateKnown || !state.depthWrite) {
            glDepthMask(GL_TRUE);
            state.depthWrite = true;
        }
        const GLfloat one = 1.0f;
        glClearBufferfv(GL_DEPTH, 0, &one);
    }
    SetSecondOutput(wasSecond);
    ++stats.clears;
}

// Copies colour from one target to another of the same size, merging samples when the source is
// multisampled. With `allColors` it copies as many attachments as both sides have, else just the
// first.
void GlRenderDevice::Resolve(GpuId source, GpuId destination, int width, int height, bool allColors) {
    auto src = targets.find(source);
    const int srcColors = src != targets.end() ? src->second.desc.colorCount : 1;
    auto dst = targets.find(destination);
    const int dstColors = dst != targets.end() ? dst->second.desc.colorCount : 1;
    const int count =
        allColors ? std::min(srcColors, dstColors) : std::min(1, std::min(srcColors, dstColors));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, destination);
    for (int i = 0; i < count; ++i) {
        glReadBuffer(source == 0 ? GL_BACK : GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(i));
        // A blit writes to all enabled draw buffers, so each pass enables one: {0} for the first
        // attachment, then {none, 1} for the second. Otherwise the second pass would overwrite the
        // first picture.
        if (destination != 0) {
            const GLenum bufs[2] = {i == 0 ? GLenum(GL_COLOR_ATTACHMENT0) : GLenum(GL_NONE),
                                    GL_COLOR_ATTACHMENT1};
            glDrawBuffers(i + 1, bufs);
        }
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    // Draw and read buffers are stored in each framebuffer, so the changes made by the loop are
    // undone before unbinding.
    if (destination != 0 && dstColors > 1) {
        const GLenum both[2] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
        glDrawBuffers(2, both);
    }
    if (source != 0) {
        glReadBuffer(GL_COLOR_ATTACHMENT0);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    boundTarget = ~0u;  // force a rebind (and draw buffers) on the next BindTarget
    ++stats.resolves;
}

// Reads RGBA8 pixels, top row first, into `out`, which must hold width * height * 4 bytes. Returns
// false for unknown, multisampled or colourless targets, empty sizes and GL errors, and leaves
// `out` untouched then.
bool GlRenderDevice::ReadPixels(GpuId target, int width, int height, std::uint8_t* out) {
    auto it = targets.find(target);
    if (target != 0 &&
        (it == targets.end() || it->second.desc.samples > 1 || it->second.desc.colorCount == 0)) {
        return false;
    }
    if (width <= 0 || height <= 0) {
        return false;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target);
    glReadBuffer(target == 0 ? GL_BACK : GL_COLOR_ATTACHMENT0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(height));
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    // Only the read binding was changed, so it alone is restored and the cached target stays
    // correct. An unknown target falls back to 0.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, boundTarget == ~0u ? 0 : boundTarget);
    if (glGetError() != GL_NO_ERROR) {
        return false;
    }
    // GL delivers the bottom row first. With a height of 3, output row 0 comes from row 2 and
    // output row 2 from row 0.
    for (int y = 0; y < height; ++y) {
        std::memcpy(out + static_cast<std::size_t>(y) * row,
                    bottomUp.data() + static_cast<std::size_t>(height - 1 - y) * row, row);
    }
    return true;
}

// Compiles and links a program, returning its name or 0 with the reason appended to `errors`. The
// fragment stage isn't tried when the vertex stage fails.
GpuId GlRenderDevice::CreateProgram(std::string_view vertexSource, std::string_view fragmentSource,
                                    std::string* errors) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, errors);
    GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, fragmentSource, errors) : 0;
    if (!vs || !fs) {
        if (vs) {
            glDeleteShader(vs);
        }
        return 0;
    }
    compiledThisFrame = true;
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Deleting an attached shader only marks it; GL frees it along with the program. This way no
    // path below has to clean the shaders up.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint logLength = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &logLength);
        std::string log(static_cast<std::size_t>(std::max(logLength, 1)), '\0');
        glGetProgramInfoLog(program, logLength, nullptr, log.data());
        if (errors) {
            *errors += "link: " + std::string(log.c_str());
        }
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

void GlRenderDevice::DestroyProgram(GpuId program) {
    if (program == 0) {
        return;
    }
    // The name may be handed out again, and UseProgram would then skip activating the new program.
    if (currentProgram == program) {
        currentProgram = ~0u;
    }
    glDeleteProgram(program);
}

// Lists the uniforms the linker kept; unused ones are gone. GL reports an array once, under the
// name of its first element.
std::vector<UniformInfo> GlRenderDevice::ActiveUniforms(GpuId program) const {
    std::vector<UniformInfo> out;
    GLint count = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
        UniformInfo u;
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program, static_cast<GLuint>(i), sizeof(u.name) - 1, &length, &size, &type,
                           u.name);
        u.location = glGetUniformLocation(program, u.name);
        u.type = ToUniformType(type);
        // Uniforms without a location, such as members of uniform blocks, can't be set through
        // SetUniform and are left out.
        if (u.location >= 0) {
            out.push_back(u);
        }
    }
    return out;
}

void GlRenderDevice::UseProgram(GpuId program) {
    if (program != currentProgram) {
        glUseProgram(program);
        currentProgram = program;
        ++stats.programBinds;
    }
}

// Writes to the program in use, so UseProgram has to come first. A negative location is skipped in
// all these setters, so a uniform the linker removed needs no check by the caller.
void GlRenderDevice::SetUniform(int location, float value) {
    if (location >= 0) {
        glUniform1f(location, value);
    }
}
void GlRenderDevice::SetUniform(int location, const glm::vec2& value) {
    if (location >= 0) {
        glUniform2fv(location, 1, glm::value_ptr(value));
    }
}
void GlRenderDevice::SetUniform(int location, const glm::vec3& value) {
    if (location >= 0) {
        glUniform3fv(location, 1, glm::value_ptr(value));
    }
}
void GlRenderDevice::SetUniform(int location, const glm::vec4& value) {
    if (location >= 0) {
        glUniform4fv(location, 1, glm::value_ptr(value));
    }
}
// glm stores matrices column by column, as GL expects, so no transpose is asked for.
void GlRenderDevice::SetUniform(int location, const glm::mat3& value) {
    if (location >= 0) {
        glUniformMatrix3fv(location, 1, GL_FALSE, glm::value_ptr(value));
    }
}
void GlRenderDevice::SetUniform(int location, const glm::mat4& value) {
    if (location >= 0) {
        glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(value));
    }
}
// Also sets samplers, whose value is the texture unit passed to BindTexture.
void GlRenderDevice::SetUniformInt(int location, int value) {
    if (location >= 0) {
        glUniform1i(location, value);
    }
}

// Binds a 2D texture to a unit unless the cache says it is there already; a unit outside the
// cached range is ignored. The active unit is switched only when a bind really happens.
void GlRenderDevice::BindTexture(int unit, GpuId texture) {
    if (unit < 0 || unit >= static_cast<int>(boundTextures.size())) {
        return;
    }
    if (boundTextures[static_cast<std::size_t>(unit)] == texture) {
        return;
    }
    if (activeUnit != unit) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        activeUnit = unit;
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    boundTextures[static_cast<std::size_t>(unit)] = texture;
}

// Sends the parts of `s` that differ from the cached state, or all of them with `force`, which is
// needed when the cache can't be believed.
void GlRenderDevice::ApplyState(const RenderState& s, bool force) {
    if (force || s.blend != state.blend) {
        switch (s.blend) {
            case BlendMode::Opaque:
                glDisable(GL_BLEND);
                break;
            case BlendMode::Alpha:
                glEnable(GL_BLEND);
                // Alpha has its own factors so that coverage adds up properly: a source alpha of
                // 0.25 over 1.0 gives 0.25 + 0.75 = 1.0. Using the colour factors would give
                // 0.0625 + 0.75.
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                break;
            case BlendMode::Additive:
                glEnable(GL_BLEND);
                // Adds source colour scaled by its alpha and leaves the target's alpha as it was.
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
                break;
            case BlendMode::Multiply:
                glEnable(GL_BLEND);
                // Result is source times destination colour; the target's alpha is kept.
                glBlendFuncSeparate(GL_DST_COLOR, GL_ZERO, GL_ZERO, GL_ONE);
                break;
            case BlendMode::Premultiplied:
                glEnable(GL_BLEND);
                // The source colour already contains its alpha, so it is added unscaled.
                glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                break;
        }
    }
    if (force || s.cull != state.cull) {
        if (s.cull == CullMode::Off) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            glCullFace(s.cull == CullMode::Back ? GL_BACK : GL_FRONT);
        }
    }
    if (force || s.depthTest != state.depthTest) {
        // GL also writes no depth while the test is disabled, whatever `depthWrite` says.
        if (s.depthTest == DepthTest::Always) {
            glDisable(GL_DEPTH_TEST);
        } else {
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(s.depthTest == DepthTest::Less ? GL_LESS : GL_LEQUAL);
        }
    }
    if (force || s.depthWrite != state.depthWrite) {
        glDepthMask(s.depthWrite ? GL_TRUE : GL_FALSE);
    }
    state = s;
}

// After InvalidateState the first call sends everything; later calls send only differences.
void GlRenderDevice::SetState(const RenderState& s) {
    if (!stateKnown) {
        ApplyState(s, true);
        stateKnown = true;
    } else if (!(s == state)) {
        ApplyState(s, false);
    }
}

// Not cached, so each call reaches GL. Negative sizes would be a GL error and become 0, which lets
// nothing through.
void GlRenderDevice::SetScissor(bool enabled, int x, int y, int width, int height) {
    if (!enabled) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, width > 0 ? width : 0, height > 0 ? height : 0);
}

// Sets the polygon offset for filled triangles; two zeros turn it off. The values are compared
// with the last ones only while `biasKnown` holds.
void GlRenderDevice::SetDepthBias(float slopeFactor, float units) {
    if (biasKnown && slopeFactor == biasSlope && units == biasUnits) {
        return;
    }
    if (slopeFactor == 0.0f && units == 0.0f) {
        glDisable(GL_POLYGON_OFFSET_FILL);
    } else {
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(slopeFactor, units);
    }
    biasSlope = slopeFactor;
    biasUnits = units;
    biasKnown = true;
}

// Draws a range of a mesh's indices with the current program, state and textures. A missing mesh
// or an empty range draws nothing and isn't counted.
void GlRenderDevice::DrawMesh(GpuId mesh, int firstIndex, int indexCount) {
    if (mesh == 0 || indexCount <= 0) {
        return;
    }
    auto it = meshes.find(mesh);
    if (it == meshes.end()) {
        return;
    }
    const bool narrow = it->second.shortIndices;
    glBindVertexArray(mesh);
    // The start is given in bytes: first index 300 is offset 600 with 16-bit indices and 1200 with
    // 32-bit ones.
    glDrawElements(GL_TRIANGLES, indexCount, narrow ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<std::size_t>(firstIndex) *
                                           (narrow ? sizeof(std::uint16_t) : sizeof(std::uint32_t))));
    ++stats.drawCalls;
    stats.triangles += indexCount / 3;
}

// Replaces the whole instance stream shared by all instanced draws, so draws that need the earlier
// contents must be issued before this.
void GlRenderDevice::SetInstances(const InstanceData* instances, std::size_t count) {
    if (instanceVbo == 0) {
        glGenBuffers(1, &instanceVbo);
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    const std::size_t bytes = count * sizeof(InstanceData);
    // Growth doubles the need: 3000 bytes against a capacity of 2000 allocates 6000, so a slowly
    // rising count rarely reallocates. The buffer keeps its name, so vertex arrays already
    // pointing at it remain valid.
    if (bytes > instanceBytes) {
        instanceBytes = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceBytes), nullptr, GL_STREAM_DRAW);
    } else {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceBytes), nullptr,
                     GL_STREAM_DRAW);  // orphan
    }
    if (bytes > 0) {
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances);
    }
}

// Draws `instanceCount` copies, reading from `firstInstance` in the stream filled by SetInstances;
// the range must lie within what was uploaded. Nothing is drawn before the first SetInstances.
void GlRenderDevice::DrawMeshInstanced(GpuId mesh, int firstIndex, int indexCount, int firstInstance,
                                       int instanceCount) {
    auto it = meshes.find(mesh);
    if (it == meshes.end() || indexCount <= 0 || instanceCount <= 0 || instanceVbo == 0) {
        return;
    }
    glBindVertexArray(mesh);
    const long offset = static_cast<long>(firstInstance) * static_cast<long>(sizeof(InstanceData));
    // The pointers live in the mesh's vertex array, so they are set again only when this mesh
    // starts at a different instance than last time.
    if (it->second.instanceOffset != offset) {
        // Without base-instance draws (not in GLES 3.0) a range of the stream is chosen by where
        // the attributes point.
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        for (GLuint k = 0; k < 7; ++k) {
            // Locations 0-3 hold the vertex data, so instance data takes 4-10, one vec4 each.
            // Location 6, for example, starts 32 bytes into the instance.
            const GLuint loc = 4 + k;
            glEnableVertexAttribArray(loc);
            glVertexAttribPointer(
                loc, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                reinterpret_cast<void*>(static_cast<std::size_t>(offset) + k * sizeof(glm::vec4)));
            // A divisor of 1 moves the attribute on once per instance instead of once per vertex.
            glVertexAttribDivisor(loc, 1);
        }
        it->second.instanceOffset = offset;
    }
    const bool narrow = it->second.shortIndices;
    glDrawElementsInstanced(GL_TRIANGLES, indexCount, narrow ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(static_cast<std::size_t>(firstIndex) *
                                                    (narrow ? sizeof(std::uint16_t) : sizeof(std::uint32_t))),
                            instanceCount);
    ++stats.drawCalls;
    stats.triangles += static_cast<long long>(indexCount / 3) * instanceCount;
}

// Draws three vertices with no buffers at all, so the vertex shader has to work out their
// positions, for instance from gl_VertexID.
void GlRenderDevice::DrawFullScreenTriangle() {
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
    ++stats.fullScreenPasses;
    stats.triangles += 1;
}

void GlRenderDevice::Flush() {
    glFlush();
}

// Blocks until the GPU has completed all submitted work, whereas Flush only makes sure it gets
// started.
void GlRenderDevice::Finish() {
    glFinish();
}

// Lets the driver free its shader compiler after a frame that built programs. This is a hint: a
// later compile still works and brings the compiler back.
void GlRenderDevice::EndFrame() {
    if (compiledThisFrame && canReleaseCompiler) {
        glReleaseShaderCompiler();
    }
    compiledThisFrame = false;
}

// Forgets everything cached so the next calls set GL afresh. Call it after code outside this class
// has used the context.
void GlRenderDevice::InvalidateState() {
    glFrontFace(GL_CW);
    glDisable(GL_SCISSOR_TEST);  // foreign code (the overlay) leaves it on
    // ~0u marks a binding as unknown. 0 wouldn't do, since it is a real request: the default
    // framebuffer, or no texture.
    boundTarget = ~0u;
    currentProgram = ~0u;
    boundTextures.fill(~0u);
    activeUnit = -1;
    stateKnown = false;
    biasKnown = false;
    // A width of -1 matches no real viewport, so the next BindTarget sets it.
    viewport = {-1, -1, -1, -1};
    secondOutput = true;
}

}  // namespace qv
