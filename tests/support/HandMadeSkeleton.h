#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/Image.h"

namespace testsupport {

// The hand-made skeleton the tests share: two bones (root, and arm 16 up
// from it), three slots in draw order body, clip, arm. The clipping
// attachment covers x -16..0, y 0..30 of the root and clips the arm slot.
// The arm's picture comes from the language skins "en" (green) and "fr"
// (blue). Two animations: "swing" (the arm turns 90 degrees in 0.4037 s,
// with the event "hit" at 0.2013 and the audio event "boom" at 0.3102) and
// "walk" (1 s: the root turns 90 degrees and moves 40 right, the arm
// scales to 2 in x, the body slot changes picture at 0.5, shows nothing
// from 0.75 and fades to transparent black, and the arm draws first from
// 0.5). Times are off the 1/60 s frame grid so that frame counts are exact.
inline const char* kSkeletonJson = R"({
  "skeleton": {"hash": "h1", "width": 48, "height": 48, "images": "./images/"},
  "bones": [
    {"name": "root"},
    {"name": "arm", "parent": "root", "y": 16, "length": 10}
  ],
  "slots": [
    {"name": "body", "bone": "root", "attachment": "body"},
    {"name": "clip", "bone": "root", "attachment": "mask"},
    {"name": "arm", "bone": "arm", "attachment": "arm", "color": "ffffffff", "blend": "normal"}
  ],
  "skins": [
    {"name": "default", "attachments": {
      "body": {
        "body": {"width": 16, "height": 16},
        "body_alt": {"name": "arm_fr", "width": 16, "height": 16}
      },
      "clip": {
        "mask": {"type": "clipping", "end": "arm", "vertexCount": 4, "vertices": [-16, 0, 0, 0, 0, 30, -16, 30]}
      },
      "arm": {
        "hitbox": {"type": "boundingbox", "vertexCount": 3, "vertices": [0, 0, 4, 0, 0, 4]}
      }
    }},
    {"name": "en", "attachments": {"arm": {"arm": {"name": "arm_en", "width": 16, "height": 8}}}},
    {"name": "fr", "attachments": {"arm": {"arm": {"name": "arm_fr", "width": 16, "height": 8}}}}
  ],
  "events": {
    "hit": {"int": 3, "float": 1.5, "string": "pow"},
    "boom": {"audio": "sounds/boom.mp3", "volume": 0.5}
  },
  "animations": {
    "swing": {
      "bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.4037, "angle": 90}]}},
      "events": [{"time": 0.2013, "name": "hit"}, {"time": 0.3102, "name": "boom", "volume": 0.25}]
    },
    "walk": {
      "bones": {
        "root": {
          "rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}],
          "translate": [{"time": 0, "x": 0, "y": 0}, {"time": 1, "x": 40, "y": 0}]
        },
        "arm": {"scale": [{"time": 0, "x": 1, "y": 1}, {"time": 1, "x": 2, "y": 1}]}
      },
      "slots": {
        "body": {
          "attachment": [{"time": 0.5, "name": "body_alt"}, {"time": 0.75, "name": null}],
          "color": [{"time": 0, "color": "ffffffff"}, {"time": 1, "color": "00000000"}]
        }
      },
      "drawOrder": [{"time": 0.5, "offsets": [{"slot": "arm", "offset": -2}]}]
    }
  }
})";

// One 32 x 16 page: body red at (0, 0), arm_en green at (8, 0), arm_fr blue
// at (16, 0), all 8 x 8; "gem" stored rotated in the 8 x 4 block at (24, 0).
inline const char* kAtlasText =
    "\n"
    "hero.png\n"
    "size: 32,16\n"
    "format: RGBA8888\n"
    "filter: Nearest,Nearest\n"
    "repeat: none\n"
    "body\n"
    "  rotate: false\n"
    "  xy: 0, 0\n"
    "  size: 8, 8\n"
    "  orig: 8, 8\n"
    "  offset: 0, 0\n"
    "  index: -1\n"
    "arm_en\n"
    "  rotate: false\n"
    "  xy: 8, 0\n"
    "  size: 8, 8\n"
    "  orig: 8, 8\n"
    "  offset: 0, 0\n"
    "  index: -1\n"
    "arm_fr\n"
    "  rotate: false\n"
    "  xy: 16, 0\n"
    "  size: 8, 8\n"
    "  orig: 8, 8\n"
    "  offset: 0, 0\n"
    "  index: -1\n"
    "gem\n"
    "  rotate: true\n"
    "  xy: 24, 0\n"
    "  size: 4, 8\n"
    "  orig: 6, 10\n"
    "  offset: 1, 2\n"
    "  index: 2\n";

// The page picture: four 8-pixel-wide columns (red, green, blue, white) in
// the top 8 rows, transparent below.
inline std::vector<unsigned char> pagePng() {
    const int w = 32, h = 16;
    std::vector<unsigned char> px(static_cast<size_t>(w) * h * 4, 0);
    const unsigned char colors[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            const unsigned char* c = colors[x / 8];
            p[0] = c[0];
            p[1] = c[1];
            p[2] = c[2];
            p[3] = 255;
        }
    engine::RefPtr<engine::Image> image(engine::Image::create());
    image->initWithRawData(px.data(), px.size(), w, h);
    std::vector<unsigned char> png;
    image->encodePNG(&png);
    return png;
}

}  // namespace testsupport
