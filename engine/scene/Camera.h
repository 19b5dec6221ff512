#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Mat4.h"
#include "engine/scene/Node.h"

namespace engine {

class Renderer;
class Scene;

// Camera bits. A node is drawn by a camera when (node camera mask & camera
// flag) != 0; nodes start with mask 1, the default camera's flag.
enum class CameraFlag : unsigned short {
    DEFAULT = 1,
    USER1 = 1 << 1,
    USER2 = 1 << 2,
    USER3 = 1 << 3,
    USER4 = 1 << 4,
    USER5 = 1 << 5,
    USER6 = 1 << 6,
    USER7 = 1 << 7,
    USER8 = 1 << 8,
};

// A point of view a scene is drawn from.
//
// Every scene has a default camera (made on first use, kept beside the scene,
// not one of its children): a perspective camera with a 60 degree field of
// view, looking down -z from the distance at which the design area fills the
// view, so a node at z 0 lands on its design coordinates (origin bottom
// left), and nodes with a z position or a 3D rotation get perspective. It
// follows the design size. Its flag is DEFAULT and its depth 0.
//
// More cameras are nodes added anywhere under the scene. Each frame every
// visible camera visits the whole scene, in order of depth (lower first;
// equal depths in the order they entered the scene, the default camera before
// those); during a visit Camera::getVisitingCamera() is that camera and only
// nodes whose mask has its flag draw. New cameras have flag DEFAULT and depth
// -1, so a game camera drawing the world goes before the default camera that
// draws the interface on top.
//
// A camera's transform is its position (x, y and z) and the direction set
// with lookAt; node rotation, scale and anchor do not apply to cameras.
class Camera : public Node {
public:
    enum class Type { PERSPECTIVE, ORTHOGRAPHIC };

    // Perspective: vertical field of view in degrees. At (0, 0, 0) looking
    // down -z until moved.
    static Camera* createPerspective(float fieldOfView, float aspectRatio, float nearPlane, float farPlane);
    // Orthographic over width x height units centred on the camera; placed
    // at (width / 2, height / 2, (near + far) / 2), so the area from the
    // origin is in view.
    static Camera* createOrthographic(float width, float height, float nearPlane, float farPlane);
    // A camera like the default one, for the current design size.
    static Camera* create();

    // The running scene's default camera (null without a running scene).
    static Camera* getDefaultCamera();
    static Camera* getDefaultCamera(Scene* scene);
    // The cameras that draw the scene, in the order they draw.
    static std::vector<Camera*> getCameras(Scene* scene);
    // The camera visiting the scene now; null outside a camera's visit.
    static Camera* getVisitingCamera();
    // Whether a node with this camera mask draws in the current visit
    // (always when no camera visits). Node::visit asks this before draw().
    static bool isVisibleToVisitingCamera(unsigned short cameraMask);
    // Every camera of the scene visits it (see above).
    static void visitWithCameras(Scene* scene, Renderer* renderer);

    ~Camera() override;

    Type getType() const { return _type; }
    CameraFlag getCameraFlag() const { return _flag; }
    void setCameraFlag(CameraFlag flag) { _flag = flag; }
    int8_t getDepth() const { return _depth; }
    void setDepth(int8_t depth) { _depth = depth; }
    bool isDefaultCamera() const { return _isDefault; }

    void initPerspective(float fieldOfView, float aspectRatio, float nearPlane, float farPlane);
    void initOrthographic(float width, float height, float nearPlane, float farPlane);
    // The default camera's projection and place for a design size.
    void initDefault(const Size& designSize);

    float getFOV() const { return _fieldOfView; }
    float getAspectRatio() const { return _aspectRatio; }
    float getNearPlane() const { return _nearPlane; }
    float getFarPlane() const { return _farPlane; }
    float getZoomX() const { return _zoomX; }
    float getZoomY() const { return _zoomY; }

    // Turns the camera toward a world point.
    void lookAt(const Vec3& target, const Vec3& up = Vec3(0, 1, 0));

    const Mat4& getProjectionMatrix() const { return _projection; }
    // World -> camera.
    Mat4 getViewMatrix() const;
    Mat4 getViewProjectionMatrix() const;
    // World point -> point of the design area (origin bottom left).
    Vec2 project(const Vec3& worldPosition) const;
    // Design-area point with a depth in normalised device units (-1 near
    // plane, 1 far plane) -> world point.
    Vec3 unproject(const Vec3& viewPoint) const;

    const Mat4& getNodeToParentTransform() const override;
    void onEnter() override;
    void onExit() override;

protected:
    Camera();

private:
    void unregister();

    Type _type = Type::PERSPECTIVE;
    CameraFlag _flag = CameraFlag::DEFAULT;
    int8_t _depth = -1;
    bool _isDefault = false;
    float _fieldOfView = 60, _aspectRatio = 1, _nearPlane = 1, _farPlane = 1000;
    float _zoomX = 0, _zoomY = 0;
    Mat4 _projection;
    Mat4 _orientation;                  // rotation from lookAt; identity looks down -z, up +y
    Size _defaultFor;                   // the design size the default camera was set up for
    Scene* _registeredScene = nullptr;  // the scene whose camera list holds us; not retained
    uint64_t _arrival = 0;              // order of entering a scene, for equal depths
};

}  // namespace engine
