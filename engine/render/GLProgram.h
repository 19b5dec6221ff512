#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/RenderBackend.h"

namespace engine {

// A linked vertex + fragment program. Creation compiles and links at once; a
// program that fails is logged with the driver's info log and never handed
// out (creation returns null). On the null backend every program "links".
class GLProgram : public Ref {
public:
    // Keys of the built-in programs in the GLProgramCache.
    static const char* const SHADER_NAME_POSITION_TEXTURE_COLOR;
    static const char* const SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP;
    static const char* const SHADER_NAME_POSITION_COLOR;
    static const char* const SHADER_NAME_POSITION_TEXTURE;
    static const char* const SHADER_NAME_POSITION_TEXTURE_COLOR_ALPHA_TEST_NO_MVP;
    static const char* const SHADER_NAME_POSITION_TEXTURE_A8_COLOR_NO_MVP;
    // What sprites draw with unless told otherwise (position-texture-colour
    // without MVP).
    static const char* const SHADER_NAME_SPRITE;

    static const char* const ATTRIBUTE_NAME_POSITION;        // "a_position"
    static const char* const ATTRIBUTE_NAME_COLOR;           // "a_color"
    static const char* const ATTRIBUTE_NAME_TEX_COORD;       // "a_texCoord"
    static const char* const UNIFORM_NAME_MVP_MATRIX;        // "u_mvp"
    static const char* const UNIFORM_NAME_VP_MATRIX;         // "u_viewProjection"
    static const char* const UNIFORM_NAME_SAMPLER;           // "u_texture"
    static const char* const UNIFORM_NAME_ALPHA_TEST_VALUE;  // "u_alphaValue"

    // Auto-released; null when the sources do not compile or link.
    static GLProgram* createWithByteArrays(const std::string& vertexSource,
                                           const std::string& fragmentSource);

    ~GLProgram() override;

    // The backend's handle; 0 once the backend it was made on is gone.
    uint32_t getHandle() const;
    // The GL program name (for custom commands issuing GL themselves).
    uint32_t getProgram() const;
    int getUniformLocation(const std::string& name) const;
    int getAttribLocation(const std::string& name) const;
    // Active uniforms (name, GL type, array size). Empty on the null backend,
    // where hasUniform() says yes to every name.
    const std::vector<RenderBackend::UniformInfo>& getUniforms() const { return _uniforms; }
    bool hasUniform(const std::string& name) const;
    const std::string& getVertexSource() const { return _vertexSource; }
    const std::string& getFragmentSource() const { return _fragmentSource; }

private:
    GLProgram() = default;

    uint32_t _handle = 0;
    uint64_t _serial = 0;  // of the backend that made it
    std::string _vertexSource, _fragmentSource;
    std::vector<RenderBackend::UniformInfo> _uniforms;
    bool _introspected = false;  // whether _uniforms lists what the program has
};

// Programs by name: the built-in ones (made on first use) and any the game
// adds. Holds one reference to each.
class GLProgramCache {
public:
    static GLProgramCache* getInstance();
    static void destroyInstance();

    // Null for an unknown name.
    GLProgram* getGLProgram(const std::string& key);
    // Replaces what was stored under the key.
    void addGLProgram(GLProgram* program, const std::string& key);
    void removeGLProgram(const std::string& key);
    size_t size() const { return _programs.size(); }

private:
    GLProgramCache() = default;
    ~GLProgramCache();
    GLProgram* makeBuiltin(const std::string& key);

    std::unordered_map<std::string, GLProgram*> _programs;  // retained
};

}  // namespace engine
