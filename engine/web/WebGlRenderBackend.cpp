/*
 * Draws textured, vertex-coloured triangles onto a canvas through GL and keeps the uploads,
 * buffers and program that this needs. Create opens the context, and Setup leaves one program, one
 * buffer pair and the blend state bound, so later calls rely on those bindings instead of setting
 * them again. In a frame, Clear sets the viewport and scale, DrawTriangles has Prepare bind the
 * texture and DrawRun send the geometry, and EndFrame advances the counter by which unused uploads
 * age. The context events toggle lost_, which turns Clear, DrawTriangles and ReadPixels into
 * no-ops until Setup has succeeded again.
 */
#include "engine/web/WebGlRenderBackend.h"

#include <GLES2/gl2.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstddef>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

// Texture 3 at level 2 gets key 3 * 64 + 2 = 194. Levels must stay below 64, or they would run
// into the next id's keys.
constexpr uint64_t kLevelsPerKey = 64;
// The highest index in a full run is 65534, which fits 16 bits and stays clear of 65535, the value
// WebGL 2 reserves for primitive restart. It also divides by 3, so a split run can be filled with
// whole triangles.
constexpr int kMaxRunVertices = 65535;

// Positions arrive in pixels with y counting up: on an 800 by 600 target, (200, 300) becomes 200 /
// 800 * 2 - 1 = -0.5 and 300 / 600 * 2 - 1 = 0.
const char* const kVertexShader = R"(
attribute vec2 a_position;
attribute vec4 a_color;
attribute vec2 a_uv;
uniform vec2 u_size;
varying vec4 v_color;
varying vec2 v_uv;
void main() {
    v_color = a_color;
    v_uv = a_uv;
    gl_Position = vec4(a_position / u_size * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kFragmentShader = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec4 v_color;
varying vec2 v_uv;
void main() {
    gl_FragColor = texture2D(u_texture, v_uv) * v_color;
}
)";

// Returns 0 on failure, after logging up to 511 characters of the compiler's message; 0 is no
// valid shader name, so Setup can test for it.
unsigned Compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[512] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        Log::Error(std::string("WebGL shader did not compile: ") + log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

// The user pointer is the backend that Create registered. The header makes this struct a friend so
// that these plain callbacks can reach the private handlers.
struct WebGlContextEvents {
    // Cancelling the event is what lets the browser give the context back.
    static EM_BOOL Lost(int, const void*, void* user) {
        static_cast<WebGlRenderBackend*>(user)->OnContextLost();
        return EM_TRUE;
    }
    static EM_BOOL Restored(int, const void*, void* user) {
        static_cast<WebGlRenderBackend*>(user)->OnContextRestored();
        return EM_TRUE;
    }
};

std::unique_ptr<WebGlRenderBackend> WebGlRenderBackend::Create(const std::string& canvasSelector) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = false;  // the page shows the canvas as it is drawn, never blended
    attributes.depth = false;
    attributes.stencil = false;
    attributes.antialias = false;
    attributes.premultipliedAlpha = false;
    // The canvas content need not survive once the browser has shown it, so ReadPixels has to run
    // in the same callback as the drawing.
    attributes.preserveDrawingBuffer = false;
    // Version 2 is tried first, then 1. The shaders carry no version line and so compile as GLSL
    // ES 1.00 on either; the number is kept for driverName.
    int version = 2;
    attributes.majorVersion = version;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(canvasSelector.c_str(), &attributes);
    if (context <= 0) {
        version = 1;
        attributes.majorVersion = version;
        context = emscripten_webgl_create_context(canvasSelector.c_str(), &attributes);
    }
    if (context <= 0) {
        Log::Error("The browser gives no WebGL context on " + canvasSelector);
        return nullptr;
    }
    emscripten_webgl_make_context_current(context);
    std::unique_ptr<WebGlRenderBackend> backend(new WebGlRenderBackend(context, version));
    if (!backend->Setup()) return nullptr;
    // Set only after Setup succeeds: an empty canvas_ tells the destructor of a failed backend
    // that no callbacks were registered.
    backend->canvas_ = canvasSelector;
    emscripten_set_webglcontextlost_callback(canvasSelector.c_str(), backend.get(), EM_TRUE, WebGlContextEvents::Lost);
    emscripten_set_webglcontextrestored_callback(canvasSelector.c_str(), backend.get(), EM_TRUE,
                                                 WebGlContextEvents::Restored);
    return backend;
}

WebGlRenderBackend::WebGlRenderBackend(intptr_t context, int version) : context_(context), version_(version) {}

WebGlRenderBackend::~WebGlRenderBackend() {
    // The callbacks hold a raw pointer to this object, so they are removed before anything else
    // goes.
    if (!canvas_.empty()) {
        emscripten_set_webglcontextlost_callback(canvas_.c_str(), nullptr, EM_TRUE, nullptr);
        emscripten_set_webglcontextrestored_callback(canvas_.c_str(), nullptr, EM_TRUE, nullptr);
    }
    for (auto& [key, up] : cache_) glDeleteTextures(1, &up.texture);
    // GL ignores the name 0 in these deletes, so a backend whose Setup stopped early can pass
    // through here too.
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteBuffers(1, &indexBuffer_);
    glDeleteProgram(program_);
    emscripten_webgl_destroy_context(context_);
}

bool WebGlRenderBackend::Setup() {
    GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (!vs || !fs) return false;
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    // Locations take effect at link time, so they are bound before glLinkProgram; the attribute
    // pointers below use the same 0, 1 and 2.
    glBindAttribLocation(program_, 0, "a_position");
    glBindAttribLocation(program_, 1, "a_color");
    glBindAttribLocation(program_, 2, "a_uv");
    glLinkProgram(program_);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &linked);
    if (!linked) {
        Log::Error("The WebGL program did not link");
        return false;
    }
    glUseProgram(program_);
    sizeUniform_ = glGetUniformLocation(program_, "u_size");
    glUniform1i(glGetUniformLocation(program_, "u_texture"), 0);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    // glVertexAttribPointer records the buffer bound at that moment, so the vertex buffer must be
    // bound first. Both stay bound, and DrawRun refills them without naming them.
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    const GLsizei stride = sizeof(RenderVertex);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(RenderVertex, position)));
    // Normalised bytes: 255 reaches the shader as 1.0 and 128 as about 0.5.
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(RenderVertex, color)));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(RenderVertex, uv)));
    glEnable(GL_BLEND);
    // Alpha has its own source factor: half-opaque over opaque gives 0.5 + 1 * 0.5 = 1, where
    // GL_SRC_ALPHA would give 0.75 and leave the target partly transparent.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glActiveTexture(GL_TEXTURE0);
    return true;
}

void WebGlRenderBackend::OnContextLost() {
    Log::Warning("WebGL context lost; the picture comes back when the browser restores it");
    lost_ = true;
}

// Every object of the lost context is gone with it: the names are forgotten, not deleted.
void WebGlRenderBackend::OnContextRestored() {
    emscripten_webgl_make_context_current(context_);
    // Entries left here would still match their textures' versions, and Prepare would bind dead
    // names instead of uploading.
    cache_.clear();
    program_ = vertexBuffer_ = indexBuffer_ = 0;
    // If Setup fails, lost_ stays true and drawing stays off; restored_ is raised only on success,
    // for TakeRestored to report once.
    lost_ = !Setup();
    restored_ = !lost_;
    if (lost_) return;
    ++restores_;
    Log::Info("WebGL context restored; textures are uploaded again");
}

std::string WebGlRenderBackend::driverName() const { return version_ == 2 ? "WebGL 2" : "WebGL 1"; }

int WebGlRenderBackend::outputWidth() const {
    int w = 0, h = 0;
    emscripten_webgl_get_drawing_buffer_size(context_, &w, &h);
    return w;
}

int WebGlRenderBackend::outputHeight() const {
    int w = 0, h = 0;
    emscripten_webgl_get_drawing_buffer_size(context_, &w, &h);
    return h;
}

void WebGlRenderBackend::Clear(Color color) {
    if (lost_) return;
    int w = 0, h = 0;
    emscripten_webgl_get_drawing_buffer_size(context_, &w, &h);
    glViewport(0, 0, w, h);
    // The shader divides by this size, hence the minimum of 1. Viewport and scale are set nowhere
    // else, so a resized canvas takes effect at the next Clear.
    glUniform2f(sizeUniform_, float(std::max(w, 1)), float(std::max(h, 1)));
    Color32 c = Color32::From(color);
    glClearColor(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

// Leaves the level's texture bound and returns its cache entry, or null when the level has no
// pixels. Uploading happens only when the entry is new or its version is stale.
WebGlRenderBackend::Upload* WebGlRenderBackend::Prepare(const Texture& texture, int level) {
    level = std::clamp(level, 0, texture.levelCount() - 1);
    const uint64_t key = texture.id() * kLevelsPerKey + uint64_t(level);
    // A missing key is inserted with texture 0, which is how a first use is recognised below.
    Upload& up = cache_[key];
    up.lastFrame = frame_;
    if (up.texture && up.version == texture.version()) {
        glBindTexture(GL_TEXTURE_2D, up.texture);
        return &up;
    }
    const TextureLevel& img = texture.level(level);
    if (img.width == 0 || img.height == 0) {
        // The entry goes even if it was inserted just above, so no empty uploads linger; up is
        // dangling after the erase.
        if (up.texture) glDeleteTextures(1, &up.texture);
        cache_.erase(key);
        return nullptr;
    }
    if (!up.texture) {
        glGenTextures(1, &up.texture);
        glBindTexture(GL_TEXTURE_2D, up.texture);
        // Each level is a GL texture of its own without mipmaps. The default minifying filter
        // expects mipmaps, and WebGL 1 also demands clamping for sizes that are not powers of two;
        // otherwise sampling yields black.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    } else {
        glBindTexture(GL_TEXTURE_2D, up.texture);
    }
    // Row 0 of the level is v = 0, as the interface says.
    if (up.width == img.width && up.height == img.height)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE, img.pixels.data());
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, img.pixels.data());
    // The recorded size lets the next version overwrite the storage in place. A new entry is 0 by
    // 0, which matches no image that gets this far, so it takes the allocating path.
    up.width = img.width;
    up.height = img.height;
    up.version = texture.version();
    return &up;
}

void WebGlRenderBackend::DrawTriangles(const Texture& texture, int level, const RenderVertex* vertices, int vertexCount,
                                       const int* indices, int indexCount) {
    if (lost_ || vertexCount <= 0 || indexCount < 3) return;
    if (!Prepare(texture, level)) return;
    if (vertexCount <= kMaxRunVertices) {
        DrawRun(vertices, vertexCount, indices, indexCount);
        return;
    }
    // Too many vertices for 16-bit indices: whole triangles, a run at a time, each with copies
    // of its own vertices.
    constexpr int kTrianglesPerRun = kMaxRunVertices / 3;
    // One or two leftover indices are dropped. With 50000 triangles the runs are 21845, 21845 and
    // 6310.
    const int triangles = indexCount / 3;
    for (int first = 0; first < triangles; first += kTrianglesPerRun) {
        const int count = std::min(kTrianglesPerRun, triangles - first);
        runVertices_.clear();
        runRemap_.clear();
        for (int i = first * 3; i < (first + count) * 3; ++i) {
            const int index = indices[i];
            // Checked here because the index is used to read the vertex array. A bad one ends the
            // call, but runs already sent stay drawn.
            if (index < 0 || index >= vertexCount) return;
            // The new indices simply count 0, 1, 2 and so on within the run, since shared vertices
            // are copied for each use.
            runRemap_.push_back(int(runVertices_.size()));
            runVertices_.push_back(vertices[index]);
        }
        DrawRun(runVertices_.data(), int(runVertices_.size()), runRemap_.data(), int(runRemap_.size()));
    }
}

// Expects at most kMaxRunVertices vertices, so that narrowing an index to 16 bits loses nothing.
// The whole list is checked before either buffer is touched.
void WebGlRenderBackend::DrawRun(const RenderVertex* vertices, int vertexCount, const int* indices, int indexCount) {
    indices16_.resize(size_t(indexCount));
    for (int i = 0; i < indexCount; ++i) {
        const int index = indices[i];
        if (index < 0 || index >= vertexCount) return;  // a bad list draws nothing rather than garbage
        indices16_[size_t(i)] = uint16_t(index);
    }
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(sizeof(RenderVertex) * size_t(vertexCount)), vertices, GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(sizeof(uint16_t) * indices16_.size()), indices16_.data(),
                 GL_STREAM_DRAW);
    // With an element buffer bound, the last argument is an offset into it, so nullptr means its
    // start.
    glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_SHORT, nullptr);
}

void WebGlRenderBackend::EndFrame() {
    ++frame_;
    // Sweeping every 60th frame keeps the cost low, so an upload goes after 601 to 660 idle
    // frames: one last drawn in frame 0 survives the sweep at 600 and is freed at 660.
    if (frame_ % 60 != 0) return;
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (frame_ - it->second.lastFrame > kEvictAfterFrames) {
            glDeleteTextures(1, &it->second.texture);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}

bool WebGlRenderBackend::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    if (lost_) return false;
    width = outputWidth();
    height = outputHeight();
    if (width <= 0 || height <= 0) return false;
    // Four bytes a pixel keeps each row a multiple of 4, which suits GL's default pack alignment,
    // so rows arrive without padding.
    const size_t row = size_t(width) * 4;
    rgba.resize(row * size_t(height));
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL counts rows from the bottom; the interface from the top.
    std::vector<uint8_t> swap(row);
    // Rows are swapped in pairs from the outside in: with 5 rows, 0 trades with 4 and 1 with 3,
    // while row 2 stays put.
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = rgba.data() + size_t(y) * row;
        uint8_t* b = rgba.data() + size_t(height - 1 - y) * row;
        std::copy(a, a + row, swap.data());
        std::copy(b, b + row, a);
        std::copy(swap.data(), swap.data() + row, b);
    }
    return true;
}

}  // namespace engine
