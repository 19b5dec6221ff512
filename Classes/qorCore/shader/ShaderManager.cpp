/*
 * Looks up or builds program states from shader files, in two layers: source text by file name,
 * and finished states by file name or joined names. The builders ask the state cache first when
 * told to, then get text through sourceOf, compile it, and only then store anything. The source
 * cache is used even when useCache is false, so such a call compiles again but doesn't read the
 * file again.
 */
#include "qorCore/shader/ShaderManager.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/Shaders.h"
#include "engine/scene/Sprite.h"

namespace {
const char* kTag = "ShaderManager";

engine::GLProgram* buildProgram(const std::string& vertex, const std::string& fragment,
                                const std::string& name) {
    engine::GLProgram* program = engine::GLProgram::createWithByteArrays(vertex, fragment);
    if (!program) ENGINE_LOGW(kTag, "shader %s does not build", name.c_str());
    return program;
}
}  // namespace

std::string ShaderManager::getCachedShaderSource(const std::string& name) const {
    auto it = _sources.find(name);
    return it == _sources.end() ? std::string() : it->second;
}

// The manager keeps its own reference; the pointer handed out carries none for the caller.
engine::GLProgramState* ShaderManager::getCachedGLProgramState(const std::string& key) const {
    auto it = _states.find(key);
    return it == _states.end() ? nullptr : it->second.get();
}

void ShaderManager::addShaderSource(std::string name, std::string source) {
    _sources[std::move(name)] = std::move(source);
}

void ShaderManager::addShaderProgramState(const std::string& key, engine::GLProgramState* state) {
    if (!state) {
        _states.erase(key);
        return;
    }
    _states[key] = engine::RefPtr<engine::GLProgramState>(state);
}

// fromFile tells the caller that the text is not cached yet. The caller stores it once the program
// has built, so a source that fails to compile is read from the file again at the next attempt.
bool ShaderManager::sourceOf(const std::string& file, std::string& out, bool& fromFile) const {
    fromFile = false;
    auto cached = _sources.find(file);
    if (cached != _sources.end()) {
        out = cached->second;
        return true;
    }
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string full = files->fullPathForFilename(file);
    if (full.empty()) {
        ENGINE_LOGW(kTag, "shader file %s not found", file.c_str());
        return false;
    }
    // An empty result counts as failure.
    out = files->getStringFromFile(full);
    if (out.empty()) {
        ENGINE_LOGW(kTag, "shader file %s is empty", file.c_str());
        return false;
    }
    fromFile = true;
    return true;
}

// The fragment file name is also the state's key. Example: two calls for "a.fsh" with useCache
// give the same state, while two without it give two states that share only the cached source
// text.
engine::GLProgramState* ShaderManager::getOrCreateWithGLProgram(const std::string& fragmentFile,
                                                                bool useCache) {
    if (useCache)
        if (engine::GLProgramState* cached = getCachedGLProgramState(fragmentFile)) return cached;
    std::string source;
    bool fromFile = false;
    if (!sourceOf(fragmentFile, source, fromFile)) return nullptr;
    engine::GLProgram* program =
        buildProgram(engine::shaders::positionTextureColorNoMVP_vert, source, fragmentFile);
    if (!program) return nullptr;
    if (fromFile) addShaderSource(fragmentFile, source);
    // A state of its own, so one user's uniforms do not reach another's.
    engine::GLProgramState* state = engine::GLProgramState::create(program);
    // Without useCache the manager holds no reference to the state, so the caller has to keep it.
    if (useCache) addShaderProgramState(fragmentFile, state);
    return state;
}

engine::GLProgramState* ShaderManager::getOrCreateWithGLProgram(const std::string& vertexFile,
                                                                const std::string& fragmentFile,
                                                                bool useCache) {
    // Vertex name first, then fragment name: "a.vsh" and "b.fsh" are cached under "a.vshb.fsh".
    // Look the state up with the same order.
    const std::string key = vertexFile + fragmentFile;
    if (useCache)
        if (engine::GLProgramState* cached = getCachedGLProgramState(key)) return cached;
    // Both must be there before either is read.
    for (const std::string* file : {&vertexFile, &fragmentFile}) {
        // A source already cached counts as present, so sources added by addShaderSource need no
        // file on disk.
        if (checkShaderSourceCached(*file) || engine::FileUtils::getInstance()->isFileExist(*file)) continue;
        ENGINE_LOGW(kTag, "shader file %s not found", file->c_str());
        return nullptr;
    }
    std::string vertex, fragment;
    bool vertexFromFile = false, fragmentFromFile = false;
    if (!sourceOf(fragmentFile, fragment, fragmentFromFile)) return nullptr;
    if (!sourceOf(vertexFile, vertex, vertexFromFile)) return nullptr;
    engine::GLProgram* program = buildProgram(vertex, fragment, key);
    if (!program) return nullptr;
    // Both sources are stored only after the pair has built, so a failure in either stage leaves
    // neither behind.
    if (vertexFromFile) addShaderSource(vertexFile, vertex);
    if (fragmentFromFile) addShaderSource(fragmentFile, fragment);
    engine::GLProgramState* state = engine::GLProgramState::getOrCreateWithGLProgram(program);
    if (state && useCache) addShaderProgramState(key, state);
    return state;
}

// The state cache is neither read nor filled here: each call compiles a program, and only the
// source text is reused.
bool ShaderManager::initGLProgram(engine::Sprite* sprite, const std::string& fragmentFile) {
    if (!sprite) return false;
    std::string source;
    bool fromFile = false;
    if (!sourceOf(fragmentFile, source, fromFile)) return false;
    engine::GLProgram* program =
        buildProgram(engine::shaders::positionTextureColorNoMVP_vert, source, fragmentFile);
    if (!program) return false;
    if (fromFile) addShaderSource(fragmentFile, source);
    engine::GLProgramState* state = engine::GLProgramState::getOrCreateWithGLProgram(program);
    if (!state) return false;
    // Reached only after every step has succeeded, which is why a failure leaves the sprite's
    // present state in place.
    sprite->setGLProgramState(state);
    return true;
}

// Drops the manager's references only; a state that is still retained elsewhere lives on.
void ShaderManager::clear() {
    _sources.clear();
    _states.clear();
}
