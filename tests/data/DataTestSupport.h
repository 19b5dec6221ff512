/*
 * Common base for the data tests: it empties five data singletons before and after each test, and
 * brings the byte, hex, string and log helpers into the datatest namespace.
 */
#pragma once

#include <gtest/gtest.h>

#include "engine/runtime/Director.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/component/editorData/AIDataManager.h"
#include "qorCore/component/editorData/SceneDataManager.h"
#include "qorCore/data/EditorDataManager.h"
#include "qorCore/data/SceneCommonDataManager.h"
#include "rundata/RunDataManager.h"
#include "tests/support/HexBytes.h"
#include "tests/support/LogCapture.h"

namespace datatest {

using testsupport::Bytes;
using testsupport::hex;
using testsupport::LogCapture;
using testsupport::str;

// Every data singleton starts and ends each test empty.
class DataTest : public ::testing::Test {
protected:
    void SetUp() override { clearAll(); }
    void TearDown() override { clearAll(); }
    // The singletons outlive a test, so tables or pool entries left behind would shift the counts
    // and indexes the next one expects. Clearing in SetUp too covers leftovers from tests that do
    // not use this fixture. A new data singleton has to be added here.
    static void clearAll() {
        kx::SingletonT<kx::EditorDataManager>::getInstance()->clear();
        kx::SingletonT<kx::SceneCommonDataManager>::getInstance()->clear();
        kx::SingletonT<kx::AIDataManager>::getInstance()->clear();
        kx::SingletonT<kx::SceneDataManager>::getInstance()->clear();
        kx::SingletonT<qor::RunDataManager>::getInstance()->clear();
    }
    static kx::EditorDataManager* editor() { return kx::SingletonT<kx::EditorDataManager>::getInstance(); }
    static kx::SceneCommonDataManager* common() {
        return kx::SingletonT<kx::SceneCommonDataManager>::getInstance();
    }
};

}  // namespace datatest
