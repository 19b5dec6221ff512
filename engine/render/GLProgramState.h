#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Mat4.h"
#include "engine/base/Ref.h"
#include "engine/render/RenderTypes.h"

namespace engine {

class GLProgram;
class Texture2D;

// A program with the values of its uniforms. Nodes draw with a program
// state; effects change its uniforms by name between frames. Values are kept
// by name and sent when a command using the state is drawn, so a state can be
// filled before anything is drawn and survives a recreated context.
//
// Samplers: setUniformTexture binds the texture to a unit of its own (1, 2,
// ... in the order names are first set; "u_texture" is unit 0, the command's
// own texture, and a value set for it replaces that texture).
//
// Setting a name the program does not have is logged once per name and kept
// (harmless); on the null backend every name is accepted.
class GLProgramState : public Ref {
public:
    struct Uniform {
        enum class Kind { INT, FLOAT, VEC2, VEC3, VEC4, MAT4, TEXTURE };
        std::string name;
        Kind kind = Kind::FLOAT;
        int intValue = 0;
        float floats[16] = {};
        RefPtr<Texture2D> texture;  // Kind::TEXTURE
        int unit = 0;               // Kind::TEXTURE
    };

    // A fresh state (auto-released); null for a null program.
    static GLProgramState* create(GLProgram* program);
    // The one shared state of a program (kept until the program cache goes).
    static GLProgramState* getOrCreateWithGLProgram(GLProgram* program);
    // The shared state of a program of the GLProgramCache; null for an unknown name.
    static GLProgramState* getOrCreateWithGLProgramName(const std::string& name);
    // Drops the shared states (the backend is going away).
    static void purgeSharedStates();

    ~GLProgramState() override;

    GLProgram* getGLProgram() const { return _program; }

    void setUniformInt(const std::string& name, int value);
    void setUniformFloat(const std::string& name, float value);
    void setUniformVec2(const std::string& name, const Vec2& value);
    void setUniformVec3(const std::string& name, const Vec3& value);
    void setUniformVec4(const std::string& name, const Vec4& value);
    void setUniformMat4(const std::string& name, const Mat4& value);
    void setUniformTexture(const std::string& name, Texture2D* texture);

    // Null when the name was never set.
    const Uniform* getUniform(const std::string& name) const;
    const std::vector<Uniform>& getUniforms() const { return _uniforms; }
    // Bumped by every set; lets a renderer tell whether two draws can share it.
    uint64_t getVersion() const { return _version; }

    // Uses the program on the backend and sends the matrices and every value
    // set. `textureUnit0` goes to unit 0 unless a value for "u_texture" was set.
    // Custom commands call this before issuing their own draw calls.
    void apply(const Mat4& mvp, const Mat4& viewProjection, uint32_t textureUnit0Handle = 0) const;

private:
    explicit GLProgramState(GLProgram* program);
    Uniform& slot(const std::string& name, Uniform::Kind kind);

    GLProgram* _program;  // retained
    std::vector<Uniform> _uniforms;
    std::vector<std::string> _warned;  // unknown names already logged
    int _nextUnit = 1;
    uint64_t _version = 0;
};

}  // namespace engine
