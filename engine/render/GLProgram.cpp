/*
 * Compiles shader pairs into reference-counted programs and keeps a cache of them by name. A
 * program stores its backend's handle together with that backend's serial, and looks the serial up
 * before it uses the handle, so queries give 0 or -1 once that backend is gone. A cache lookup
 * tries the stored entries first, then a table of built-in sources, which are compiled on request
 * and stored under their key. Lookups return borrowed pointers, so a caller that keeps a program
 * must retain it.
 */
#include "engine/render/GLProgram.h"

#include "engine/base/Log.h"
#include "engine/render/Shaders.h"

namespace engine {

const char* const GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR = "ShaderPositionTextureColor";
const char* const GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP = "ShaderPositionTextureColor_noMVP";
const char* const GLProgram::SHADER_NAME_POSITION_COLOR = "ShaderPositionColor";
const char* const GLProgram::SHADER_NAME_POSITION_TEXTURE = "ShaderPositionTexture";
const char* const GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_ALPHA_TEST_NO_MVP =
    "ShaderPositionTextureColorAlphaTest_noMVP";
const char* const GLProgram::SHADER_NAME_POSITION_TEXTURE_A8_COLOR_NO_MVP =
    "ShaderPositionTextureA8Color_noMVP";
// Copies the pointer of the no-MVP constant, so this definition must stay below that one. Both
// names reach the same cache entry, and the built-in table needs no row for sprites.
const char* const GLProgram::SHADER_NAME_SPRITE = GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP;

const char* const GLProgram::ATTRIBUTE_NAME_POSITION = "a_position";
const char* const GLProgram::ATTRIBUTE_NAME_COLOR = "a_color";
const char* const GLProgram::ATTRIBUTE_NAME_TEX_COORD = "a_texCoord";
const char* const GLProgram::UNIFORM_NAME_MVP_MATRIX = "u_mvp";
const char* const GLProgram::UNIFORM_NAME_VP_MATRIX = "u_viewProjection";
const char* const GLProgram::UNIFORM_NAME_SAMPLER = "u_texture";
const char* const GLProgram::UNIFORM_NAME_ALPHA_TEST_VALUE = "u_alphaValue";

namespace {
constexpr const char* kTag = "render";
}  // namespace

GLProgram* GLProgram::createWithByteArrays(const std::string& vertexSource,
                                           const std::string& fragmentSource) {
    RenderBackend* backend = RenderBackend::get();
    std::string log;
    uint32_t handle = backend->createProgram(vertexSource, fragmentSource, &log);
    if (!handle) {
        ENGINE_LOGE(kTag, "shader program rejected: %s", log.c_str());
        return nullptr;
    }
    auto* program = new GLProgram();
    program->_handle = handle;
    // The handle means something only to the backend that issued it, hence the serial kept beside
    // it.
    program->_serial = backend->serial();
    program->_vertexSource = vertexSource;
    program->_fragmentSource = fragmentSource;
    // Where this stays false, an empty uniform list means "not known" rather than "none", and
    // hasUniform() relies on the difference.
    program->_introspected = backend->kind() == RenderBackend::Kind::GL;
    if (program->_introspected) program->_uniforms = backend->programUniforms(handle);
    program->autorelease();
    return program;
}

GLProgram::~GLProgram() {
    // With its backend gone there is nothing left to delete, and on a newer backend the same
    // number could belong to another program.
    if (RenderBackend* backend = RenderBackend::live(_serial)) backend->deleteProgram(_handle);
}

uint32_t GLProgram::getHandle() const { return RenderBackend::live(_serial) ? _handle : 0; }

uint32_t GLProgram::getProgram() const {
    RenderBackend* backend = RenderBackend::live(_serial);
    return backend ? backend->nativeProgramName(_handle) : 0;
}

int GLProgram::getUniformLocation(const std::string& name) const {
    RenderBackend* backend = RenderBackend::live(_serial);
    // -1 is also what GL returns for a name it cannot find, so callers can treat a lost backend
    // like an absent uniform.
    return backend ? backend->uniformLocation(_handle, name) : -1;
}

int GLProgram::getAttribLocation(const std::string& name) const {
    RenderBackend* backend = RenderBackend::live(_serial);
    return backend ? backend->attributeLocation(_handle, name) : -1;
}

bool GLProgram::hasUniform(const std::string& name) const {
    if (!_introspected) return true;
    for (const auto& u : _uniforms)
        if (u.name == name) return true;
    return false;
}

// --- cache ------------------------------------------------------------------

namespace {
// Returns a reference to the static pointer, so that getInstance() and destroyInstance() can both
// change it. After a destroy the next getInstance() starts an empty cache.
GLProgramCache*& cacheInstance() {
    static GLProgramCache* instance = nullptr;
    return instance;
}
}  // namespace

GLProgramCache* GLProgramCache::getInstance() {
    auto& instance = cacheInstance();
    if (!instance) instance = new GLProgramCache();
    return instance;
}

void GLProgramCache::destroyInstance() {
    auto& instance = cacheInstance();
    delete instance;
    instance = nullptr;
}

GLProgramCache::~GLProgramCache() {
    // Gives up the cache's own references only; a program that a GLProgramState still retains
    // lives on.
    for (auto& entry : _programs) entry.second->release();
}

GLProgram* GLProgramCache::getGLProgram(const std::string& key) {
    auto it = _programs.find(key);
    // Stored entries win over the built-in table, so a program added under a built-in key replaces
    // that built-in.
    if (it != _programs.end()) return it->second;
    return makeBuiltin(key);
}

void GLProgramCache::addGLProgram(GLProgram* program, const std::string& key) {
    if (!program) return;
    // Retaining before releasing matters when the same program is added again under its key: a
    // count of 1 goes to 2 and back to 1, where the other order would reach 0 and delete it.
    program->retain();
    auto it = _programs.find(key);
    if (it != _programs.end()) {
        it->second->release();
        it->second = program;
    } else {
        _programs.emplace(key, program);
    }
}

void GLProgramCache::removeGLProgram(const std::string& key) {
    auto it = _programs.find(key);
    if (it == _programs.end()) return;
    it->second->release();
    _programs.erase(it);
}

GLProgram* GLProgramCache::makeBuiltin(const std::string& key) {
    struct Builtin {
        const char* key;
        const char* vert;
        const char* frag;
    };
    // Three rows share the no-MVP vertex shader and differ in the fragment shader alone.
    static const Builtin builtins[] = {
        {GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR, shaders::positionTextureColor_vert,
         shaders::positionTextureColor_frag},
        {GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP, shaders::positionTextureColorNoMVP_vert,
         shaders::positionTextureColor_frag},
        {GLProgram::SHADER_NAME_POSITION_COLOR, shaders::positionColor_vert, shaders::positionColor_frag},
        {GLProgram::SHADER_NAME_POSITION_TEXTURE, shaders::positionTexture_vert,
         shaders::positionTexture_frag},
        {GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_ALPHA_TEST_NO_MVP,
         shaders::positionTextureColorNoMVP_vert, shaders::positionTextureColorAlphaTest_frag},
        {GLProgram::SHADER_NAME_POSITION_TEXTURE_A8_COLOR_NO_MVP, shaders::positionTextureColorNoMVP_vert,
         shaders::positionTextureA8Color_frag},
    };
    for (const Builtin& b : builtins) {
        if (key != b.key) continue;
        GLProgram* program = GLProgram::createWithByteArrays(b.vert, b.frag);
        // A failure is not remembered, so the next lookup of this key compiles again.
        if (!program) return nullptr;
        // The new program is only auto-released; the cache's retain in here is what keeps it.
        addGLProgram(program, key);
        return program;
    }
    return nullptr;
}

}  // namespace engine
