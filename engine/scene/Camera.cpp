/*
 * Places cameras, builds their matrices and draws a scene once for each visible camera. A registry
 * keyed by scene holds the default camera and lists the others between their onEnter and onExit;
 * getCameras sorts them and visitWithCameras walks that order. During a visit gVisitingCamera
 * names the current camera, and isVisibleToVisitingCamera tests node masks against its flag. The
 * registry and the globals have no lock, so these calls must stay on one thread.
 */
#include "engine/scene/Camera.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kDefaultFieldOfView = 60.0f;

// The cameras of each scene. The default camera is kept here (retained)
// rather than as a child, so the scene's children stay what the game made;
// other cameras are listed while they are on stage (not retained: they are
// children of the scene's nodes). An entry whose scene died is dropped the
// next time the registry is looked at.
struct SceneCameras {
    std::weak_ptr<void> alive;
    RefPtr<Camera> defaultCamera;
    std::vector<Camera*> cameras;
};

// The map is allocated once and never freed, so a camera destroyed while the program exits can
// still unregister itself.
std::unordered_map<const Scene*, SceneCameras>& registry() {
    static auto* map = new std::unordered_map<const Scene*, SceneCameras>();
    return *map;
}

Camera* gVisitingCamera = nullptr;
uint64_t gArrivals = 0;

void prune() {
    auto& map = registry();
    for (auto it = map.begin(); it != map.end();) {
        if (it->second.alive.expired()) {
            // This copy keeps the camera alive past the erase, so one that is still running can
            // leave the stage properly.
            RefPtr<Camera> cam = it->second.defaultCamera;
            it = map.erase(it);
            if (cam && cam->isRunning()) cam->onExit();
        } else {
            ++it;
        }
    }
}

SceneCameras& entryFor(Scene* scene) {
    auto& map = registry();
    auto it = map.find(scene);
    // A new scene can be allocated at the address of a dead one. The expired life token exposes
    // the stale entry, which must not lend its cameras to the new scene.
    if (it != map.end() && it->second.alive.expired()) {
        map.erase(it);
        it = map.end();
    }
    if (it == map.end()) {
        it = map.emplace(scene, SceneCameras()).first;
        it->second.alive = scene->lifeToken();
    }
    return it->second;
}

Size designSize() {
    Size s = Director::getInstance()->getWinSize();
    // The fallback keeps both sides positive, since initDefault() and unproject() divide by them.
    if (s.width <= 0 || s.height <= 0) s = Size(720, 1280);
    return s;
}
}  // namespace

Camera::Camera() = default;

Camera::~Camera() { unregister(); }

Camera* Camera::createPerspective(float fieldOfView, float aspectRatio, float nearPlane, float farPlane) {
    auto* cam = new Camera();
    cam->init();
    cam->initPerspective(fieldOfView, aspectRatio, nearPlane, farPlane);
    cam->autorelease();
    return cam;
}

Camera* Camera::createOrthographic(float width, float height, float nearPlane, float farPlane) {
    auto* cam = new Camera();
    cam->init();
    cam->initOrthographic(width, height, nearPlane, farPlane);
    cam->autorelease();
    return cam;
}

Camera* Camera::create() {
    auto* cam = new Camera();
    cam->init();
    cam->initDefault(designSize());
    cam->autorelease();
    return cam;
}

void Camera::initPerspective(float fieldOfView, float aspectRatio, float nearPlane, float farPlane) {
    _type = Type::PERSPECTIVE;
    _fieldOfView = fieldOfView;
    _aspectRatio = aspectRatio > 0 ? aspectRatio : 1;
    _nearPlane = nearPlane;
    _farPlane = farPlane;
    _projection = Mat4::perspective(fieldOfView, _aspectRatio, nearPlane, farPlane);
}

void Camera::initOrthographic(float width, float height, float nearPlane, float farPlane) {
    _type = Type::ORTHOGRAPHIC;
    _zoomX = width;
    _zoomY = height;
    _nearPlane = nearPlane;
    _farPlane = farPlane;
    _aspectRatio = height > 0 ? width / height : 1;
    _projection = Mat4::orthographic(-width / 2, width / 2, -height / 2, height / 2, nearPlane, farPlane);
    _orientation = Mat4();
    setPosition(width / 2, height / 2);
    // With near 1 and far 1001 the camera sits at z 501, which centres the visible depth range on
    // z 0.
    setPositionZ((nearPlane + farPlane) / 2);
}

void Camera::initDefault(const Size& design) {
    float halfFov = kDefaultFieldOfView * 0.5f * kPi / 180.0f;
    // Half the design height over the tangent of half the view angle is the distance at which z 0
    // fills the view. A height of 1280 gives 640 / tan(30 degrees), about 1108.5, and a far plane
    // at about 2388.5, so nodes down to z -1280 stay in view.
    float eyeZ = design.height * 0.5f / std::tan(halfFov);
    initPerspective(kDefaultFieldOfView, design.width / design.height, 1.0f, eyeZ + design.height);
    _orientation = Mat4();
    setPosition(design.width / 2, design.height / 2);
    setPositionZ(eyeZ);
    _defaultFor = design;
}

void Camera::lookAt(const Vec3& target, const Vec3& up) {
    Mat4 world = getNodeToWorldTransform();
    Vec3 eye = world.transformPoint(Vec3(0, 0, 0));
    Vec3 dir = target - eye;
    // A target at the eye gives no direction, so the previous orientation is kept.
    if (dir.length() <= 0) return;
    // Mat4::lookAt is world -> eye for an eye at the origin; its inverse is
    // the camera's rotation in its parent (cameras sit under unrotated nodes).
    _orientation = Mat4::lookAt(Vec3(0, 0, 0), dir, up).inverse();
    markTransformDirty();
}

const Mat4& Camera::getNodeToParentTransform() const {
    // Rebuilt on each call, whatever the dirty flag says, from the position and the lookAt
    // rotation alone.
    _transform = Mat4::translation(_position.x, _position.y, _positionZ) * _orientation;
    _transformDirty = false;
    return _transform;
}

Mat4 Camera::getViewMatrix() const { return getNodeToWorldTransform().inverse(); }

Mat4 Camera::getViewProjectionMatrix() const { return _projection * getViewMatrix(); }

Vec2 Camera::project(const Vec3& worldPosition) const {
    Vec3 ndc = getViewProjectionMatrix().transformPoint(worldPosition);
    Size size = designSize();
    // Maps -1..1 to 0..size on each axis: on a 720 wide design, x 0 becomes 360 and x 1 becomes
    // 720. unproject() applies the reverse mapping before the inverse matrix.
    return Vec2((ndc.x + 1) * 0.5f * size.width, (ndc.y + 1) * 0.5f * size.height);
}

Vec3 Camera::unproject(const Vec3& viewPoint) const {
    Size size = designSize();
    Vec3 ndc(viewPoint.x / size.width * 2 - 1, viewPoint.y / size.height * 2 - 1, viewPoint.z);
    return getViewProjectionMatrix().inverse().transformPoint(ndc);
}

void Camera::onEnter() {
    Node::onEnter();
    if (_isDefault) return;
    Scene* scene = getScene();
    if (!scene) return;
    // Leaves any earlier list first, so a camera is never listed twice or under two scenes. The
    // fresh arrival number puts a camera that comes back behind others of its depth.
    unregister();
    SceneCameras& entry = entryFor(scene);
    entry.cameras.push_back(this);
    _registeredScene = scene;
    _arrival = ++gArrivals;
}

void Camera::onExit() {
    unregister();
    Node::onExit();
}

void Camera::unregister() {
    if (!_registeredScene) return;
    auto& map = registry();
    // The scene pointer serves only as a key here and is not dereferenced, so this works even if
    // the scene has already died.
    auto it = map.find(_registeredScene);
    if (it != map.end()) {
        auto& list = it->second.cameras;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    _registeredScene = nullptr;
    // A camera can be removed or destroyed in the middle of its own visit, and the global must not
    // keep pointing at it.
    if (gVisitingCamera == this) gVisitingCamera = nullptr;
}

Camera* Camera::getDefaultCamera() {
    Scene* scene = Director::getInstance()->getRunningScene();
    return scene ? getDefaultCamera(scene) : nullptr;
}

Camera* Camera::getDefaultCamera(Scene* scene) {
    if (!scene) return nullptr;
    // Must come before entryFor(), because pruning erases entries and the reference taken below
    // has to stay valid.
    prune();
    SceneCameras& entry = entryFor(scene);
    if (!entry.defaultCamera) {
        auto* cam = new Camera();
        cam->init();
        cam->_isDefault = true;
        cam->_depth = 0;
        cam->initDefault(designSize());
        entry.defaultCamera.reset(cam);
        cam->release();  // the registry's reference remains
    }
    return entry.defaultCamera.get();
}

std::vector<Camera*> Camera::getCameras(Scene* scene) {
    std::vector<Camera*> out;
    if (!scene) return out;
    Camera* def = getDefaultCamera(scene);
    SceneCameras& entry = entryFor(scene);
    out.push_back(def);
    for (Camera* c : entry.cameras)
        if (c != def) out.push_back(c);
    // Depth decides first, then the default camera, then arrival. Cameras at depths 0, -1 and -1
    // plus the default at 0 draw as the two at -1 by arrival, the default, then the other at 0.
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
        if (a->_depth != b->_depth) return a->_depth < b->_depth;
        if (a->_isDefault != b->_isDefault) return a->_isDefault;
        return a->_arrival < b->_arrival;
    });
    return out;
}

Camera* Camera::getVisitingCamera() { return gVisitingCamera; }

bool Camera::isVisibleToVisitingCamera(unsigned short cameraMask) {
    // A node with mask 1 is skipped by a USER1 camera, since 1 & 2 is 0; mask 3 is drawn by both
    // DEFAULT and USER1 cameras.
    return !gVisitingCamera || (cameraMask & static_cast<unsigned short>(gVisitingCamera->_flag)) != 0;
}

void Camera::visitWithCameras(Scene* scene, Renderer* renderer) {
    if (!scene) return;
    Camera* def = getDefaultCamera(scene);
    Size design = designSize();
    // The projection is rebuilt only when the design size has changed since the last setup.
    if (def->_defaultFor != design) def->initDefault(design);
    // The default camera is not a child, so it follows its scene on and off stage.
    if (scene->isRunning() && !def->isRunning()) def->onEnter();
    if (!scene->isRunning() && def->isRunning()) def->onExit();
    // Held for the visits: a visit may remove a camera from the scene.
    std::vector<RefPtr<Camera>> cameras;
    for (Camera* c : getCameras(scene)) cameras.emplace_back(c);
    for (const RefPtr<Camera>& cam : cameras) {
        if (!cam->isVisible()) continue;
        // An earlier visit in this loop may have taken the camera off stage or moved it to another
        // scene; holding a reference keeps it alive but does not make it belong here.
        if (!cam->_isDefault && cam->_registeredScene != scene) continue;
        gVisitingCamera = cam.get();
        if (renderer) renderer->pushViewProjection(cam->getViewProjectionMatrix());
        scene->visit(renderer, Mat4(), 0);
        if (renderer) renderer->popViewProjection();
    }
    gVisitingCamera = nullptr;
}

}  // namespace engine
