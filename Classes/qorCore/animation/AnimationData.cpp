/*
 * Parses a clip animation into flat tables and answers queries on them by index. initWithStream
 * runs the section readers in file order on one shared cursor, and each reader checks its counts
 * against the remaining data before sizing a table. Queries by action and sequence go through
 * getGlobalSequenceIndex, whose result selects a sequence record and forms the keys of the three
 * key-frame maps. Drawing queries go from a frame to its run of elements, while box queries go
 * from a frame to its two box bytes. The links between tables are checked at query time, not while
 * parsing.
 */
#include "qorCore/animation/AnimationData.h"

#include <algorithm>

#include "engine/base/EmptyString.h"
#include "qorCore/base/GlobleConfig.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/data/DataLog.h"
#include "qorCore/data/InputStream.h"

namespace kx {

// The clip file, sections in order, all integers big-endian:
//   header    kind int8, imageCount uint8
//   images    name, suitCount int8, suit names
//   pieces    count uint16; image int8, x y w h int16
//   block A   count int16; count bytes; count + 1 int16 (for count >= 0)
//   block B   count int16; count int32
//   frames    count int16 (used unsigned); 2 box bytes each; element counts;
//             count + 1 element starts uint16
//   elements  count int16 (used unsigned); transform int8, piece int16,
//             x y int16, e1 e2 int16, style int16, e3 int16
//   actions   count int16; flags int8; sequence counts uint8; count + 1 starts int16
//   sequences count int16; base 0-3 int16, duration uint8, frame int16, sound
//             int16, s1 s2 int16, custom (key, value) list, zone (key, x, y, w, h) list
//   boxes     collision count, attack count int16; (x1, y1, x2, y2) int16 each
//   block C   count int16; 5 bytes each
//   styles    count int16; rotation int16, scale x y int32 (hundredths), colour int32 ARGB
namespace {

using engine::emptyString;

// The list is static because callers get a reference, which must outlive the call.
const std::vector<std::string>& emptyList() {
    static const std::vector<std::string> empty;
    return empty;
}

// A count the format stores signed and that reads nothing when negative.
int countOrZero(int16_t n) { return n < 1 ? 0 : n; }

engine::Rect readCornerBox(InputStream& s) {
    // The declarators are evaluated left to right, so the reads follow the file. As arguments of
    // one call their order would be unspecified. Corners (-10, -40) and (20, 0) give origin (-10,
    // -40) and size 30 by 40.
    const int16_t x1 = s.ReadJInt16(), y1 = s.ReadJInt16(), x2 = s.ReadJInt16(), y2 = s.ReadJInt16();
    return engine::Rect(x1, y1, static_cast<float>(x2 - x1), static_cast<float>(y2 - y1));
}

// Refuses a count the rest of the data cannot hold at `minBytes` per record,
// so a flipped count fails the file instead of sizing a huge table.
bool fits(InputStream& s, int64_t count, uint64_t minBytes) {
    if (!s.canHold(count, minBytes)) {
        // The stream is marked as failed too, so later s.failed() tests agree with the false
        // returned here.
        s.setFailed();
        return false;
    }
    return true;
}

}  // namespace

std::shared_ptr<AnimationData> AnimationData::createWithFileName(std::string path) {
    InputStream stream(path);
    if (stream.invalid()) {
        logLoadFileFailed(path);
        return nullptr;
    }
    auto data = std::make_shared<AnimationData>();
    // A failed parse may leave some tables filled. The object is dropped here, so callers of this
    // function get a whole animation or null.
    if (!data->initWithStream(stream)) {
        logBadFile(path, stream, "clip animation", "no animation loaded");
        return nullptr;
    }
    return data;
}

// Expects a fresh object: images, boxes and key-frame entries are added to what is already there,
// not replaced.
bool AnimationData::initWithStream(InputStream& s) {
    _kind = s.ReadInt8();
    // The sections carry no offsets, so each reader must stop exactly where the next begins. The
    // && chain keeps that order and stops at the first failure.
    return readImages(s) && readPieces(s) && readSkippedBlocks(s) && readFrames(s) && readElements(s) &&
           readActions(s) && readSequences(s) && readBoxes(s) && readStyles(s) && !s.failed();
}

bool AnimationData::readImages(InputStream& s) {
    const uint16_t count = s.ReadUInt8();
    // An image is at least a string length and a suit count.
    if (!fits(s, count, 3)) return false;
    const std::string& pattern = SingletonT<GlobleConfig>::getInstance()->virtualFilePattern;
    for (int i = 0; i < count && !s.failed(); ++i) {
        // The three tables are indexed alike: an image enters all of them
        // once it is read whole, or none of them.
        std::string name = s.ReadStringUTF8();
        // A negative suit count is treated as no suits, and the image itself is still added.
        const int suits = countOrZero(s.ReadInt8());
        if (!fits(s, suits, 2)) return false;
        std::vector<std::string> paths;
        // Suit names are stored without an extension, so ".png" is added here. The image's own
        // name goes into the pattern as it is.
        for (int k = 0; k < suits; ++k)
            paths.push_back(GlobleConfig::format(pattern, s.ReadStringUTF8() + ".png"));
        if (s.failed()) return false;
        _imagePaths.push_back(GlobleConfig::format(pattern, name));
        _imageNames.push_back(std::move(name));
        _suitPaths.push_back(std::move(paths));
    }
    return !s.failed();
}

bool AnimationData::readPieces(InputStream& s) {
    const uint16_t count = s.ReadJUInt16();
    // Nine bytes per piece: one for the image index and four int16 values.
    if (!fits(s, count, 9)) return false;
    _pieces.resize(count);
    for (Piece& p : _pieces) {
        // The cast restores indexes above 127: byte 200 is read as -56 and becomes 200 again.
        p.image = static_cast<uint8_t>(s.ReadInt8());
        const int16_t x = s.ReadJInt16(), y = s.ReadJInt16(), w = s.ReadJInt16(), h = s.ReadJInt16();
        p.rect = engine::Rect(x, y, w, h);
    }
    return !s.failed();
}

// Nothing from these blocks is kept, but their exact size must be consumed or readFrames would
// start at the wrong byte.
bool AnimationData::readSkippedBlocks(InputStream& s) {
    const int16_t countA = s.ReadJInt16();
    if (countA >= 1) {
        if (!fits(s, countA, 1)) return false;
        s.Skip(countA);
    }
    // The second list has one entry more than the count, so a count of 0 still occupies two bytes.
    // A count of 3 skips 3 bytes and then 8, while a negative count skips nothing.
    if (countA >= 0) {
        if (!fits(s, countA + 1, 2)) return false;
        s.Skip((countA + 1) * 2);
    }
    const int countB = countOrZero(s.ReadJInt16());
    if (!fits(s, countB, 4)) return false;
    s.Skip(countB * 4);
    return !s.failed();
}

bool AnimationData::readFrames(InputStream& s) {
    // Unlike most int16 counts here, a negative value is not empty but a large count: -25536
    // stands for 40000 frames.
    const uint16_t count = static_cast<uint16_t>(s.ReadJInt16());
    // Two box bytes, one count byte and one start per frame, plus one start.
    if (!fits(s, count, 5)) return false;
    // The vector's size is the only length given to ReadUInt8Array, so each table must be resized
    // before it is filled.
    _frameBoxes.resize(static_cast<size_t>(count) * 2);
    s.ReadUInt8Array(_frameBoxes);
    _frameElementCounts.resize(count);
    s.ReadUInt8Array(_frameElementCounts);
    _maxElementCount = 0;
    for (uint8_t n : _frameElementCounts) _maxElementCount = std::max<int>(_maxElementCount, n);
    _frameElementStarts.resize(static_cast<size_t>(count) + 1);
    for (uint16_t& start : _frameElementStarts) start = s.ReadJUInt16();
    return !s.failed();
}

bool AnimationData::readElements(InputStream& s) {
    const uint16_t count = static_cast<uint16_t>(s.ReadJInt16());
    // Fifteen bytes per element: the transform byte and seven int16 values.
    if (!fits(s, count, 15)) return false;
    _elements.resize(count);
    for (Element& e : _elements) {
        e.transform = static_cast<uint8_t>(s.ReadInt8());
        e.piece = static_cast<uint16_t>(s.ReadJInt16());
        const int16_t x = s.ReadJInt16(), y = s.ReadJInt16();
        // Only y changes sign, turning the file's downward axis upward: a stored (5, 12) becomes
        // (5, -12).
        e.point = engine::Vec2(x, -static_cast<float>(y));
        e.e1 = s.ReadJInt16();
        e.e2 = s.ReadJInt16();
        e.style = s.ReadJInt16();
        e.e3 = s.ReadJInt16();
    }
    return !s.failed();
}

bool AnimationData::readActions(InputStream& s) {
    const int16_t count = s.ReadJInt16();
    const int n = countOrZero(count);
    if (!fits(s, n, 4)) return false;
    _actionFlags.resize(static_cast<size_t>(n));
    for (int8_t& f : _actionFlags) f = s.ReadInt8();
    _sequenceCounts.resize(static_cast<size_t>(n));
    s.ReadUInt8Array(_sequenceCounts);
    // A count of 0 still has one start entry in the file, while a negative count has none. Testing
    // n instead would merge the two cases and shift the sections that follow.
    if (count >= 0) {
        _sequenceStarts.resize(static_cast<size_t>(n) + 1);
        for (int16_t& start : _sequenceStarts) start = s.ReadJInt16();
    }
    return !s.failed();
}

bool AnimationData::readSequences(InputStream& s) {
    const int count = countOrZero(s.ReadJInt16());
    if (!fits(s, count, 19)) return false;
    _sequences.resize(static_cast<size_t>(count));
    _sequenceHasKeyFrameData.assign(static_cast<size_t>(count), false);
    for (int g = 0; g < count && !s.failed(); ++g) {
        Sequence& q = _sequences[static_cast<size_t>(g)];
        bool hasData = false;
        for (int t = 0; t < 4; ++t) {
            q.base[t] = s.ReadJInt16();
            // Zero base values stay out of the map, so a stored 0 looks the same as no value to
            // isKeyFrameBaseDataExist. The sequence record keeps all four values.
            if (q.base[t] != 0) {
                _keyFrameBase[keyFrameKey(g, t)] = q.base[t];
                hasData = true;
            }
        }
        q.duration = s.ReadUInt8();
        q.frame = s.ReadJInt16();
        q.sound = s.ReadJInt16();
        q.s1 = s.ReadJInt16();
        q.s2 = s.ReadJInt16();
        const int16_t customCount = s.ReadJInt16();
        if (!fits(s, countOrZero(customCount), 4)) return false;
        // A negative count runs no iterations. If a key occurs twice in one sequence, the later
        // value replaces the earlier one.
        for (int i = 0; i < customCount; ++i) {
            const int16_t key = s.ReadJInt16();
            // For sequence 3 and key 5 the map key is 3 * 65536 + 5 = 196613. Zero values are
            // stored here, unlike the base values above.
            _keyFrameCustom[keyFrameKey(g, key)] = s.ReadJInt16();
        }
        const int16_t zoneCount = s.ReadJInt16();
        if (!fits(s, countOrZero(zoneCount), 10)) return false;
        for (int i = 0; i < zoneCount; ++i) {
            const int16_t key = s.ReadJInt16();
            const int16_t x = s.ReadJInt16(), y = s.ReadJInt16(), w = s.ReadJInt16(), h = s.ReadJInt16();
            _keyFrameZones[keyFrameKey(g, key)] = engine::Rect(x, y, w, h);
        }
        // Custom and zone entries count by their presence, even if their values are zero.
        _sequenceHasKeyFrameData[static_cast<size_t>(g)] = hasData || customCount >= 1 || zoneCount >= 1;
    }
    return !s.failed();
}

bool AnimationData::readBoxes(InputStream& s) {
    const int collisions = countOrZero(s.ReadJInt16());
    const int attacks = countOrZero(s.ReadJInt16());
    // Both counts come before the first box, so they are checked together, at 8 bytes per box,
    // before either list is read.
    if (!fits(s, static_cast<int64_t>(collisions) + attacks, 8)) return false;
    for (int i = 0; i < collisions; ++i) _collisionBoxes.push_back(readCornerBox(s));
    for (int i = 0; i < attacks; ++i) _attackBoxes.push_back(readCornerBox(s));
    return !s.failed();
}

bool AnimationData::readStyles(InputStream& s) {
    const int countC = countOrZero(s.ReadJInt16());
    if (!fits(s, countC, 5)) return false;
    // Each entry is five raw bytes, kept undecoded. They must be read before the style count,
    // which follows them directly.
    _blockC.resize(static_cast<size_t>(countC) * 5);
    s.ReadUInt8Array(_blockC);

    const int count = countOrZero(s.ReadJInt16());
    if (!fits(s, count, 14)) return false;
    _styles.resize(static_cast<size_t>(count));
    for (Style& st : _styles) {
        st.rotation = s.ReadJInt16();
        // Scales are stored in hundredths, so 150 becomes 1.5.
        st.scaleX = static_cast<float>(s.ReadJInt32()) / 100.0f;
        st.scaleY = static_cast<float>(s.ReadJInt32()) / 100.0f;
        const uint32_t argb = static_cast<uint32_t>(s.ReadJInt32());
        // Alpha is the top byte and each narrowing cast keeps the low eight bits of its shift.
        // 0x80FF4000 gives opacity 128 and colour (255, 64, 0).
        st.opacity = static_cast<uint8_t>(argb >> 24);
        st.color = engine::Color3B(static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8),
                                   static_cast<uint8_t>(argb));
    }
    return !s.failed();
}

// --- positions ----------------------------------------------------------------

int AnimationData::getSequenceCount(int action) const {
    if (action < 0 || action >= getActionCount()) return 0;
    // This is the count as stored. It is not cut to the sequences that exist, so an index below it
    // can still give -1 from getGlobalSequenceIndex.
    return _sequenceCounts[static_cast<size_t>(action)];
}

int AnimationData::getGlobalSequenceIndex(int action, int sequence) const {
    if (action < 0 || action >= getActionCount() || static_cast<size_t>(action) >= _sequenceStarts.size())
        return -1;
    // The action's own count is the limit, so a sequence number cannot run into the next action.
    // With starts 0, 3 and counts 3, 2, action 1 sequence 1 gives 3 + 1 = 4, and sequence 2 gives
    // -1.
    if (sequence < 0 || sequence >= _sequenceCounts[static_cast<size_t>(action)]) return -1;
    // Starts are signed 16-bit in the file: a negative one (or one past the
    // table) is damage, not a position.
    const int start = _sequenceStarts[static_cast<size_t>(action)];
    if (start < 0) return -1;
    const int g = start + sequence;
    return g < getTotalSequenceCount() ? g : -1;
}

const AnimationData::Sequence* AnimationData::getSequence(int action, int sequence) const {
    return getSequenceAt(getGlobalSequenceIndex(action, sequence));
}

const AnimationData::Sequence* AnimationData::getSequenceAt(int g) const {
    if (g < 0 || g >= getTotalSequenceCount()) return nullptr;
    return &_sequences[static_cast<size_t>(g)];
}

// --- key frames ---------------------------------------------------------------

int16_t AnimationData::getKeyFrameBaseData(int action, int sequence, KeyFrameBaseType type) const {
    const int g = getGlobalSequenceIndex(action, sequence);
    if (g < 0) return 0;
    auto it = _keyFrameBase.find(keyFrameKey(g, type));
    return it == _keyFrameBase.end() ? 0 : it->second;
}

// A result of 0 can be a stored 0 or a missing entry; isKeyFrameCustomDataExist tells them apart.
int16_t AnimationData::getKeyFrameCustomData(int action, int sequence, int key) const {
    const int g = getGlobalSequenceIndex(action, sequence);
    if (g < 0) return 0;
    auto it = _keyFrameCustom.find(keyFrameKey(g, key));
    return it == _keyFrameCustom.end() ? 0 : it->second;
}

engine::Rect AnimationData::getKeyFrameCustomZoneData(int action, int sequence, int key) const {
    const int g = getGlobalSequenceIndex(action, sequence);
    if (g < 0) return engine::Rect::ZERO;
    auto it = _keyFrameZones.find(keyFrameKey(g, key));
    return it == _keyFrameZones.end() ? engine::Rect::ZERO : it->second;
}

bool AnimationData::isKeyFrameBaseDataExist(int action, int sequence, KeyFrameBaseType type) const {
    const int g = getGlobalSequenceIndex(action, sequence);
    return g >= 0 && _keyFrameBase.count(keyFrameKey(g, type)) > 0;
}

bool AnimationData::isKeyFrameCustomDataExist(int action, int sequence, int key) const {
    const int g = getGlobalSequenceIndex(action, sequence);
    return g >= 0 && _keyFrameCustom.count(keyFrameKey(g, key)) > 0;
}

bool AnimationData::isKeyFrameCustomZoneDataExist(int action, int sequence, int key) const {
    const int g = getGlobalSequenceIndex(action, sequence);
    return g >= 0 && _keyFrameZones.count(keyFrameKey(g, key)) > 0;
}

bool AnimationData::hasKeyFrameData(int action, int sequence) const {
    const int g = getGlobalSequenceIndex(action, sequence);
    // The flags are sized together with _sequences, so an index accepted by getGlobalSequenceIndex
    // is also valid here.
    return g >= 0 && _sequenceHasKeyFrameData[static_cast<size_t>(g)];
}

// --- boxes --------------------------------------------------------------------

int AnimationData::frameAt(int action, int sequence) const {
    const Sequence* q = getSequence(action, sequence);
    // Only an unknown position falls back to frame 0. A known sequence with a bad frame index
    // gives -1, and so no box.
    const int frame = q ? q->frame : 0;
    return frame >= 0 && frame < getFrameCount() ? frame : -1;
}

engine::Rect AnimationData::boxOf(int frame, int byteOffset, const std::vector<engine::Rect>& boxes) const {
    if (frame < 0) return engine::Rect::ZERO;
    // Each frame has two adjacent bytes, collision index first and attack index second. The attack
    // index of frame 3 is at 3 * 2 + 1 = 7.
    const size_t at = static_cast<size_t>(frame) * 2 + static_cast<size_t>(byteOffset);
    if (at >= _frameBoxes.size()) return engine::Rect::ZERO;
    const size_t box = _frameBoxes[at];
    return box < boxes.size() ? boxes[box] : engine::Rect::ZERO;
}

engine::Rect AnimationData::getCollisionBox(int action, int sequence) const {
    return boxOf(frameAt(action, sequence), 0, _collisionBoxes);
}

engine::Rect AnimationData::getAttackBox(int action, int sequence) const {
    return boxOf(frameAt(action, sequence), 1, _attackBoxes);
}

// --- tables -------------------------------------------------------------------

const std::string& AnimationData::getImageName(int image) const {
    // The image name, path and suit tables have equal lengths, so getImageCount, taken from the
    // names, bounds all three.
    return image >= 0 && image < getImageCount() ? _imageNames[static_cast<size_t>(image)] : emptyString();
}

const std::string& AnimationData::getImagePath(int image) const {
    return image >= 0 && image < getImageCount() ? _imagePaths[static_cast<size_t>(image)] : emptyString();
}

const std::vector<std::string>& AnimationData::getSuitPaths(int image) const {
    return image >= 0 && image < getImageCount() ? _suitPaths[static_cast<size_t>(image)] : emptyList();
}

const AnimationData::Piece* AnimationData::getPiece(int piece) const {
    // The pointer refers into the table itself, so it must not be used after this AnimationData is
    // destroyed.
    return piece >= 0 && piece < getPieceCount() ? &_pieces[static_cast<size_t>(piece)] : nullptr;
}

const AnimationData::Element* AnimationData::getElement(int element) const {
    return element >= 0 && element < getElementCount() ? &_elements[static_cast<size_t>(element)] : nullptr;
}

const AnimationData::Style* AnimationData::getStyle(int style) const {
    return style >= 0 && style < getStyleCount() ? &_styles[static_cast<size_t>(style)] : nullptr;
}

int AnimationData::getFrameElementCount(int frame) const {
    if (frame < 0 || frame >= getFrameCount()) return 0;
    const int start = _frameElementStarts[static_cast<size_t>(frame)];
    const int count = _frameElementCounts[static_cast<size_t>(frame)];
    // With 10 elements, a frame starting at 8 with a count of 5 yields 2. A start of 12 would
    // yield -2, which max turns into 0.
    return std::max(0, std::min(count, getElementCount() - start));
}

const AnimationData::Element* AnimationData::getFrameElement(int frame, int i) const {
    // This test also guards the frame index: a frame outside the table has count 0, so the lookup
    // of its start below is never reached.
    if (i < 0 || i >= getFrameElementCount(frame)) return nullptr;
    return getElement(_frameElementStarts[static_cast<size_t>(frame)] + i);
}

}  // namespace kx
