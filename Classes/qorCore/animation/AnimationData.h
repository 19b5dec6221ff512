#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Geometry.h"

namespace kx {

class InputStream;

// One clip animation as the content editor writes it ("ANIMATION/<stem>.actor"):
// image pieces cut from a few pictures, composed into frames, sequenced into
// actions. Parsed once and shared by every clip player showing the class.
//
// The file holds nothing but counts and indexes into its own tables, and
// nothing in it is checked by the editor. So the lists below are kept exactly
// as stored, and every accessor that follows an index (frame -> boxes and
// elements, element -> piece and style, piece -> image, sequence -> frame)
// answers "none" for an index outside its table instead of reading past it.
class AnimationData {
public:
    // The four per-sequence key-frame values the editor offers.
    enum KeyFrameBaseType : int32_t {
        KeyFrameBase0 = 0,
        KeyFrameBase1 = 1,
        KeyFrameBase2 = 2,
        KeyFrameBase3 = 3
    };

    struct Piece {
        uint8_t image = 0;  // index into the images
        engine::Rect rect;  // pixels, origin at the image's top left
    };
    struct Element {
        uint8_t transform = 0;  // 0-7: none, rotations and mirrors; other values draw as 0
        uint16_t piece = 0;     // index into the pieces
        engine::Vec2 point;     // top-left corner, y already pointing up (stored negated)
        int16_t e1 = 0, e2 = 0;
        int16_t style = -1;  // index into the styles, -1 = none
        int16_t e3 = 0;
    };
    struct Sequence {
        int16_t base[4] = {0, 0, 0, 0};
        uint8_t duration = 0;  // ticks
        int16_t frame = 0;     // index into the frames
        int16_t sound = -1;    // sound table id, -1 = none
        int16_t s1 = 0, s2 = 0;
    };
    struct Style {
        int16_t rotation = 0;  // degrees added to the element's rotation
        float scaleX = 1, scaleY = 1;
        uint8_t opacity = 255;
        engine::Color3B color;
    };

    AnimationData() = default;

    // Null for a missing file; a truncated or malformed one logs a line and
    // gives null too, so a player never runs on half a table.
    static std::shared_ptr<AnimationData> createWithFileName(std::string path);
    // Parses the stream from its cursor. False (the tables then hold what was
    // read before the damage, still safe to query) when the data ends early or
    // a count cannot fit the rest of the data.
    bool initWithStream(InputStream& stream);

    // --- key frames ---------------------------------------------------------
    // The stored value at (action, sequence); 0 / zero rectangle / false when
    // there is none or the position is outside the action table.
    int16_t getKeyFrameBaseData(int action, int sequence, KeyFrameBaseType type) const;
    int16_t getKeyFrameCustomData(int action, int sequence, int key) const;
    engine::Rect getKeyFrameCustomZoneData(int action, int sequence, int key) const;
    bool isKeyFrameBaseDataExist(int action, int sequence, KeyFrameBaseType type) const;
    bool isKeyFrameCustomDataExist(int action, int sequence, int key) const;
    bool isKeyFrameCustomZoneDataExist(int action, int sequence, int key) const;
    // Whether the sequence carries any key-frame data; false outside the table.
    bool hasKeyFrameData(int action, int sequence) const;

    // --- boxes --------------------------------------------------------------
    // The boxes of the frame shown at (action, sequence); a position outside
    // the table uses frame 0. The zero rectangle when the frame or its box
    // index is outside the tables.
    engine::Rect getCollisionBox(int action, int sequence) const;
    engine::Rect getAttackBox(int action, int sequence) const;

    // --- tables -------------------------------------------------------------
    int32_t getKind() const { return _kind; }
    int getImageCount() const { return static_cast<int>(_imageNames.size()); }
    // Empty strings outside the table.
    const std::string& getImageName(int image) const;
    const std::string& getImagePath(int image) const;  // "vfs/<name>"
    // The suit paths of an image ("vfs/<suit>.png"), suit index order.
    const std::vector<std::string>& getSuitPaths(int image) const;

    int getPieceCount() const { return static_cast<int>(_pieces.size()); }
    const Piece* getPiece(int piece) const;  // null outside
    int getElementCount() const { return static_cast<int>(_elements.size()); }
    const Element* getElement(int element) const;  // null outside
    int getStyleCount() const { return static_cast<int>(_styles.size()); }
    const Style* getStyle(int style) const;  // null for -1 and outside

    int getFrameCount() const { return static_cast<int>(_frameElementCounts.size()); }
    // Elements drawn by the frame: its stored count, cut to the elements that
    // exist from its start; 0 for a frame outside the table.
    int getFrameElementCount(int frame) const;
    // Element i of the frame; null when i is not below getFrameElementCount.
    const Element* getFrameElement(int frame, int i) const;
    // The largest stored element count of a frame (0 without frames): the
    // number of element sprites a player keeps.
    int getMaxElementCount() const { return _maxElementCount; }

    int getActionCount() const { return static_cast<int>(_sequenceCounts.size()); }
    // 0 for an action outside the table.
    int getSequenceCount(int action) const;
    // The global sequence index start[action] + sequence; -1 when the action
    // or the sequence is outside its table.
    int getGlobalSequenceIndex(int action, int sequence) const;
    const Sequence* getSequence(int action, int sequence) const;  // null outside
    int getTotalSequenceCount() const { return static_cast<int>(_sequences.size()); }
    const Sequence* getSequenceAt(int globalIndex) const;  // null outside

    int getCollisionBoxCount() const { return static_cast<int>(_collisionBoxes.size()); }
    int getAttackBoxCount() const { return static_cast<int>(_attackBoxes.size()); }

    // The stem the editor-data cache loaded this under (empty until it sets it).
    const std::string& getFileName() const { return _fileName; }
    void setFileName(const std::string& name) { _fileName = name; }

    // The key-frame map key of a global sequence and a key. The key is taken
    // as its low 16 bits, so a negative key cannot spill into the sequence bits
    // and collide with the same key of another sequence.
    static uint32_t keyFrameKey(int globalSequence, int key) {
        return (static_cast<uint32_t>(globalSequence) << 16) | (static_cast<uint32_t>(key) & 0xFFFFu);
    }

private:
    bool readImages(InputStream& s);
    bool readPieces(InputStream& s);
    bool readSkippedBlocks(InputStream& s);
    bool readFrames(InputStream& s);
    bool readElements(InputStream& s);
    bool readActions(InputStream& s);
    bool readSequences(InputStream& s);
    bool readBoxes(InputStream& s);
    bool readStyles(InputStream& s);
    // The frame at (action, sequence), frame 0 for a position outside the
    // table; -1 when even that frame does not exist.
    int frameAt(int action, int sequence) const;
    engine::Rect boxOf(int frame, int byteOffset, const std::vector<engine::Rect>& boxes) const;

    int32_t _kind = 0;
    std::vector<std::string> _imageNames;
    std::vector<std::string> _imagePaths;
    std::vector<std::vector<std::string>> _suitPaths;  // per image
    std::vector<Piece> _pieces;
    std::vector<uint8_t> _frameBoxes;           // two per frame: collision index, attack index
    std::vector<uint8_t> _frameElementCounts;   // per frame
    std::vector<uint16_t> _frameElementStarts;  // frameCount + 1 entries
    int _maxElementCount = 0;
    std::vector<Element> _elements;
    std::vector<int8_t> _actionFlags;
    std::vector<uint8_t> _sequenceCounts;  // per action
    std::vector<int16_t> _sequenceStarts;  // actionCount + 1 entries (none for a negative count)
    std::vector<Sequence> _sequences;
    std::vector<bool> _sequenceHasKeyFrameData;  // per sequence
    std::unordered_map<uint32_t, int16_t> _keyFrameBase;
    std::unordered_map<uint32_t, int16_t> _keyFrameCustom;
    std::unordered_map<uint32_t, engine::Rect> _keyFrameZones;
    std::vector<engine::Rect> _collisionBoxes;
    std::vector<engine::Rect> _attackBoxes;
    std::vector<uint8_t> _blockC;  // 5 bytes per entry, kept as read
    std::vector<Style> _styles;
    std::string _fileName;
};

}  // namespace kx
