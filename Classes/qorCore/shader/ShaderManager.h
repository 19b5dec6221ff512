#pragma once

#include <map>
#include <string>

#include "engine/base/Ref.h"

namespace engine {
class GLProgramState;
class Sprite;
}  // namespace engine

// The fragment-shader sources the framework reads from files and the program
// states built from them, both by name, so a custom shader file is read and
// compiled once. Files are read through the engine's file utilities (so the
// resource redirection applies). A file that is missing, or whose program
// does not build, gives null and leaves both caches as they were.
// Main thread only; reached through kx::SingletonT<ShaderManager>.
class ShaderManager {
public:
    ShaderManager() = default;
    ShaderManager(const ShaderManager&) = delete;
    ShaderManager& operator=(const ShaderManager&) = delete;

    bool checkShaderSourceCached(const std::string& name) const { return _sources.count(name) > 0; }
    bool checkShaderGLProgramStateCached(const std::string& key) const { return _states.count(key) > 0; }
    // A copy of the cached source; empty for a name not cached (nothing is
    // inserted, so a later read of the file still happens).
    std::string getCachedShaderSource(const std::string& name) const;
    // The cached state, or null (nothing inserted).
    engine::GLProgramState* getCachedGLProgramState(const std::string& key) const;
    void addShaderSource(std::string name, std::string source);
    // Keeps one reference to the state; the state stored before under the key
    // is released. Null removes the entry.
    void addShaderProgramState(const std::string& key, engine::GLProgramState* state);

    // A fresh program state of the engine's standard vertex stage and the
    // fragment file (cached under the file name with `useCache`, and then
    // returned again by later calls), or null.
    engine::GLProgramState* getOrCreateWithGLProgram(const std::string& fragmentFile, bool useCache);
    // The shared program state of a vertex and a fragment file (both must
    // exist), cached under the two names joined with `useCache`; or null.
    engine::GLProgramState* getOrCreateWithGLProgram(const std::string& vertexFile,
                                                     const std::string& fragmentFile, bool useCache);
    // Gives the sprite the shared state of the fragment file's program; false
    // (the sprite left as it was) for a null sprite, a missing file or a
    // program that does not build.
    bool initGLProgram(engine::Sprite* sprite, const std::string& fragmentFile);

    // Empties both caches (tests).
    void clear();

private:
    // The source of a file: the cache, else the file (not cached here).
    // False when the file is missing or empty.
    bool sourceOf(const std::string& file, std::string& out, bool& fromFile) const;

    std::map<std::string, std::string> _sources;
    std::map<std::string, engine::RefPtr<engine::GLProgramState>> _states;
};
