/*
 * Decides whether a machine has a GPU from the file names in a folder passed as an argument, so
 * scratch folders with empty files replace the real device folder and the tests give the same
 * answer on any machine.
 */
#include <gtest/gtest.h>

#include "TestFiles.h"
#include "engine/desktop/SdlRenderBackend.h"

namespace {

using engine::SdlRenderBackend;
using testing_support::ScratchDir;
using testing_support::WriteBytes;

TEST(SdlRenderBackendGpu, ARenderNodeMeansAGpu) {
    ScratchDir dri("quarn-dri");
    WriteBytes(dri.path() / "card0", "");
    EXPECT_FALSE(SdlRenderBackend::HasGpuRenderNode(dri.path().string())) << "a card node alone is not for clients";
    WriteBytes(dri.path() / "renderD128", "");
    EXPECT_TRUE(SdlRenderBackend::HasGpuRenderNode(dri.path().string()));
}

TEST(SdlRenderBackendGpu, NoFolderOrAnEmptyOneMeansNoGpu) {
    ScratchDir dri("quarn-dri");
    EXPECT_FALSE(SdlRenderBackend::HasGpuRenderNode(dri.path().string()));
    EXPECT_FALSE(SdlRenderBackend::HasGpuRenderNode((dri.path() / "missing").string()));
}

}  // namespace
