#pragma once

#include <functional>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Node.h"

namespace engine {

class Image;
class RenderTarget;
class Renderer;
class Sprite;
struct RenderTargetClear;

// An offscreen picture that nodes are drawn into, shown through its sprite.
//
//     rt->beginWithClear(0, 0, 0, 0);
//     rt->visitNode(scene);     // any number of nodes
//     rt->end();
//     rt->saveToFile("shot.png", true, [](RenderTexture*, const std::string& path) {...});
//
// begin/end add render-target commands to the director's renderer; they draw
// with the next render() in the order added, so a capture taken in an update
// is drawn before that frame's scene. Between begin and end, design points
// land on the same pixels they do on the screen (a render texture of the
// window's pixel size captures exactly the screen; a smaller one the part
// from the bottom left).
//
// The texture holds the picture bottom row first (as framebuffers do);
// getSprite() is flipped vertically so it shows the picture upright. A sprite
// made from the texture directly shows it upside down.
//
// Without a renderer (none set on the director) begin and end do nothing
// (logged once); without GL (null backend) the commands are recorded but
// nothing is drawn, and saving writes no file (logged).
class RenderTexture : public Node {
public:
    using SaveCallback = std::function<void(RenderTexture*, const std::string&)>;

    // Null (logged) when the size is not positive or the backend cannot make
    // a target of that format.
    static RenderTexture* create(int width, int height, PixelFormat format = PixelFormat::RGBA8888,
                                 bool depthStencil = false);
    virtual bool initWithWidthAndHeight(int width, int height, PixelFormat format = PixelFormat::RGBA8888,
                                        bool depthStencil = false);
    ~RenderTexture() override;

    // Starts drawing into the texture, keeping what it holds.
    virtual void begin();
    virtual void beginWithClear(float r, float g, float b, float a);
    virtual void beginWithClear(float r, float g, float b, float a, float depthValue);
    virtual void beginWithClear(float r, float g, float b, float a, float depthValue, int stencilValue);
    // Visits a node into the texture, as if it were the root of a scene.
    void visitNode(Node* node);
    virtual void end();
    bool isDrawing() const { return _drawing; }

    // Clears the texture to a colour (a begin with clear and an end).
    void clear(float r, float g, float b, float a);
    void clearDepth(float depthValue);
    void clearStencil(int stencilValue);

    // Writes the texture as PNG ("...png" only) when the commands before it
    // have been drawn, i.e. during the next render(). A relative path lands in
    // the writable directory. `isRGBA` false drops the alpha channel. The
    // callback gets this texture and the full path of the written file on the
    // main thread, at the start of the frame after the file was written; it
    // is not called when nothing was written. The texture stays alive until
    // then. False when the request is refused at once (bad name, no renderer).
    bool saveToFile(const std::string& fileName, bool isRGBA = true, SaveCallback callback = nullptr);

    // The pixels drawn so far, top row first (null on the null backend).
    // Auto-released.
    Image* newImage(bool flipImage = true);

    Sprite* getSprite() const { return _sprite; }
    // Retained; the sprite drawn when the render texture is visited.
    void setSprite(Sprite* sprite);
    RenderTarget* getRenderTarget() const { return _target; }
    int getPixelsWide() const { return _width; }
    int getPixelsHigh() const { return _height; }
    PixelFormat getPixelFormat() const { return _format; }
    bool hasDepthStencil() const { return _depthStencil; }

    // Draws the sprite, centred on the render texture's position.
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    RenderTexture() = default;
    void beginWith(const RenderTargetClear& clear);
    Renderer* renderer();
    Mat4 captureProjection() const;

    RenderTarget* _target = nullptr;  // retained
    Sprite* _sprite = nullptr;        // retained
    int _width = 0, _height = 0;
    PixelFormat _format = PixelFormat::RGBA8888;
    bool _depthStencil = false;
    bool _drawing = false;
    Renderer* _drawingOn = nullptr;  // the renderer begin() added to, until end()
};

}  // namespace engine
