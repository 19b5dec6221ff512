/*
 * Keeps uniform values by name on the CPU and sends them to the backend when a draw applies the
 * state. Setters go through slot(), which finds or adds the named entry, bumps the version and
 * warns about names the program lacks. apply() selects the program, sends the matrices and the
 * command's texture, then the stored values on top. A map holds one shared state per program, and
 * each state retains its program.
 */
#include "engine/render/GLProgramState.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/render/GLProgram.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {
std::unordered_map<GLProgram*, GLProgramState*>& sharedStates() {
    // The map itself is never destroyed, so it stays usable while other static objects are torn
    // down at exit.
    static auto* states = new std::unordered_map<GLProgram*, GLProgramState*>();
    return *states;
}
}  // namespace

GLProgramState* GLProgramState::create(GLProgram* program) {
    if (!program) return nullptr;
    auto* state = new GLProgramState(program);
    state->autorelease();
    return state;
}

GLProgramState* GLProgramState::getOrCreateWithGLProgram(GLProgram* program) {
    if (!program) return nullptr;
    auto& states = sharedStates();
    // The raw pointer works as a key because the stored state retains its program: the address
    // cannot pass to a new program while the entry exists. Everyone who gets this state shares its
    // uniforms, so a private set of values needs create().
    auto it = states.find(program);
    if (it != states.end()) return it->second;
    auto* state = new GLProgramState(program);  // the map's reference
    states.emplace(program, state);
    return state;
}

GLProgramState* GLProgramState::getOrCreateWithGLProgramName(const std::string& name) {
    return getOrCreateWithGLProgram(GLProgramCache::getInstance()->getGLProgram(name));
}

void GLProgramState::purgeSharedStates() {
    auto& states = sharedStates();
    // The entries are moved out before any release, so destructors run while the shared map is
    // already empty and never meet a half-released entry.
    auto copy = std::move(states);
    states.clear();
    for (auto& entry : copy) entry.second->release();
}

GLProgramState::GLProgramState(GLProgram* program) : _program(program) { _program->retain(); }

GLProgramState::~GLProgramState() { _program->release(); }

// Finds or adds the entry for a name and sets its kind; the caller then writes the value. The
// reference is good only until the next call, since adding an entry can move the vector's storage.
GLProgramState::Uniform& GLProgramState::slot(const std::string& name, Uniform::Kind kind) {
    // Counts calls, not changes: setting the same value twice still gives two versions.
    ++_version;
    if (!_program->hasUniform(name) && std::find(_warned.begin(), _warned.end(), name) == _warned.end()) {
        _warned.push_back(name);
        ENGINE_LOGW("render",
                    "uniform \"%s\" is not used by the program; the value is kept but has no effect",
                    name.c_str());
    }
    for (Uniform& u : _uniforms) {
        if (u.name != name) continue;
        // A name that stops being a texture lets go of the old one here, as the other setters
        // never touch that field.
        if (u.kind == Uniform::Kind::TEXTURE && kind != Uniform::Kind::TEXTURE) u.texture.reset();
        u.kind = kind;
        return u;
    }
    _uniforms.push_back(Uniform{});
    Uniform& u = _uniforms.back();
    u.name = name;
    u.kind = kind;
    return u;
}

void GLProgramState::setUniformInt(const std::string& name, int value) {
    slot(name, Uniform::Kind::INT).intValue = value;
}

void GLProgramState::setUniformFloat(const std::string& name, float value) {
    slot(name, Uniform::Kind::FLOAT).floats[0] = value;
}

void GLProgramState::setUniformVec2(const std::string& name, const Vec2& v) {
    Uniform& u = slot(name, Uniform::Kind::VEC2);
    u.floats[0] = v.x;
    u.floats[1] = v.y;
}

void GLProgramState::setUniformVec3(const std::string& name, const Vec3& v) {
    Uniform& u = slot(name, Uniform::Kind::VEC3);
    u.floats[0] = v.x;
    u.floats[1] = v.y;
    u.floats[2] = v.z;
}

void GLProgramState::setUniformVec4(const std::string& name, const Vec4& v) {
    Uniform& u = slot(name, Uniform::Kind::VEC4);
    u.floats[0] = v.x;
    u.floats[1] = v.y;
    u.floats[2] = v.z;
    u.floats[3] = v.w;
}

void GLProgramState::setUniformMat4(const std::string& name, const Mat4& m) {
    std::memcpy(slot(name, Uniform::Kind::MAT4).floats, m.m, sizeof m.m);
}

void GLProgramState::setUniformTexture(const std::string& name, Texture2D* texture) {
    bool known = false;
    // This has to run before slot(), which marks the entry as a texture and would make every name
    // look known.
    for (const Uniform& u : _uniforms)
        if (u.name == name && u.kind == Uniform::Kind::TEXTURE) known = true;
    Uniform& u = slot(name, Uniform::Kind::TEXTURE);
    // Setting "u_mask", "u_texture" and "u_noise" in that order gives units 1, 0 and 2. Setting
    // "u_mask" again, even to null, keeps unit 1, but a name that was another kind in between
    // takes a fresh unit.
    if (!known) u.unit = name == GLProgram::UNIFORM_NAME_SAMPLER ? 0 : _nextUnit++;
    u.texture.reset(texture);
}

const GLProgramState::Uniform* GLProgramState::getUniform(const std::string& name) const {
    for (const Uniform& u : _uniforms)
        if (u.name == name) return &u;
    return nullptr;
}

void GLProgramState::apply(const Mat4& mvp, const Mat4& viewProjection, uint32_t textureUnit0Handle) const {
    uint32_t program = _program->getHandle();
    // The program's backend is gone, so nothing is sent; the stored values stay as they are.
    if (!program) return;
    RenderBackend* backend = RenderBackend::get();
    backend->useProgram(program);
    UniformValue v;
    v.type = UniformValue::Type::MAT4;
    std::memcpy(v.f, mvp.m, sizeof mvp.m);
    backend->setUniform(program, GLProgram::UNIFORM_NAME_MVP_MATRIX, v);
    std::memcpy(v.f, viewProjection.m, sizeof viewProjection.m);
    backend->setUniform(program, GLProgram::UNIFORM_NAME_VP_MATRIX, v);
    backend->bindTexture(0, textureUnit0Handle);
    UniformValue sampler;
    sampler.type = UniformValue::Type::INT;
    sampler.i = 0;
    // Uniform values stay with a GL program between draws, so the sampler is pointed back at unit
    // 0 each time in case another state moved it.
    backend->setUniform(program, GLProgram::UNIFORM_NAME_SAMPLER, sampler);
    // Stored values go last, in the order their names were first set, so one called "u_mvp" or
    // "u_texture" overrides what was sent above.
    for (const Uniform& u : _uniforms) {
        UniformValue value;
        switch (u.kind) {
            case Uniform::Kind::INT:
                value.type = UniformValue::Type::INT;
                value.i = u.intValue;
                break;
            case Uniform::Kind::FLOAT:
                value.type = UniformValue::Type::FLOAT;
                break;
            case Uniform::Kind::VEC2:
                value.type = UniformValue::Type::VEC2;
                break;
            case Uniform::Kind::VEC3:
                value.type = UniformValue::Type::VEC3;
                break;
            case Uniform::Kind::VEC4:
                value.type = UniformValue::Type::VEC4;
                break;
            case Uniform::Kind::MAT4:
                value.type = UniformValue::Type::MAT4;
                break;
            case Uniform::Kind::TEXTURE:
                // A null texture binds handle 0 to the unit, which replaces whatever an earlier
                // draw left there.
                backend->bindTexture(u.unit, u.texture ? u.texture->getHandle() : 0);
                value.type = UniformValue::Type::INT;
                value.i = u.unit;
                break;
        }
        // The array is copied whole for every float kind, and the type says how much of it counts.
        // A vec4 of 1, 2, 3, 4 later set as the float 9 leaves 9, 2, 3, 4, of which only the 9 is
        // meant.
        if (u.kind != Uniform::Kind::INT && u.kind != Uniform::Kind::TEXTURE)
            std::memcpy(value.f, u.floats, sizeof value.f);
        backend->setUniform(program, u.name, value);
    }
}

}  // namespace engine
