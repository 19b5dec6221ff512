// The engine's own loaders read through the file utilities, so an installed
// delegate changes what they see too.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/testing/TempFiles.h"

namespace {

using engine::Data;
using engine::FileUtils;
using engine::FileUtilsDelegate;

// Serves made-up files by full path, falls back to the disk for the rest,
// and records every full path it was asked to read.
class ServingDelegate : public FileUtilsDelegate {
public:
    bool getContents(const std::string& fullPath, Data& out) const override {
        reads.push_back(fullPath);
        auto it = served.find(fullPath);
        if (it == served.end())
            return FileUtils::getInstance()->getDefaultDelegate().getContents(fullPath, out);
        out = Data(it->second.data(), it->second.size());
        return true;
    }
    bool exists(const std::string& fullPath) const override {
        return served.count(fullPath) > 0 || FileUtils::getInstance()->getDefaultDelegate().exists(fullPath);
    }
    std::map<std::string, std::string> served;
    mutable std::vector<std::string> reads;
};

class ReadersThroughDelegate : public ::testing::Test {
protected:
    void SetUp() override { previous = FileUtils::getInstance()->setDelegate(delegate); }
    void TearDown() override { FileUtils::getInstance()->setDelegate(previous); }

    engine::testing::TempAssetRoot root;
    std::shared_ptr<ServingDelegate> delegate = std::make_shared<ServingDelegate>();
    std::shared_ptr<FileUtilsDelegate> previous;
};

std::string twoByOnePng() {
    const unsigned char rgba[] = {255, 0, 0, 255, 0, 0, 255, 255};
    auto* image = new engine::Image();
    EXPECT_TRUE(image->initWithRawData(rgba, sizeof rgba, 2, 1));
    std::vector<unsigned char> png;
    EXPECT_TRUE(image->encodePNG(&png));
    image->release();
    return std::string(png.begin(), png.end());
}

TEST_F(ReadersThroughDelegate, ImageLoaderReadsAFileThatExistsOnlyThroughTheDelegate) {
    const std::string full = root.fullPath("images/made_up.png");
    delegate->served[full] = twoByOnePng();
    auto* image = new engine::Image();
    EXPECT_TRUE(image->initWithImageFile("images/made_up.png"));
    EXPECT_EQ(image->getWidth(), 2);
    EXPECT_EQ(image->getHeight(), 1);
    image->release();
    EXPECT_NE(std::find(delegate->reads.begin(), delegate->reads.end(), full), delegate->reads.end());
}

TEST_F(ReadersThroughDelegate, ImageLoaderSeesTheDelegatesBytesOverTheDisk) {
    root.write("pic.png", "not a png at all");
    delegate->served[root.fullPath("pic.png")] = twoByOnePng();
    auto* image = new engine::Image();
    EXPECT_TRUE(image->initWithImageFile("pic.png"));
    image->release();
}

}  // namespace
