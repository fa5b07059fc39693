/*
 * Records noise through a small pool, first in mono and then in stereo, and reads the file back to
 * compare it sample by sample.
 */
#include <gtest/gtest.h>

#include "audio/DiskThread.h"
#include "support/Bytes.h"
#include "support/Files.h"
#include "support/Signals.h"
#include "support/TempDir.h"
#include "support/WaitUntil.h"

namespace vorlane {
namespace {

using namespace test;

TEST(DiskThread, ATakeLongerThanTheRingArrivesInOrder) {
    constexpr int kBlock = 300;
    constexpr int kBlocks = 12;
    const Signal input = Noise(2 * kBlock * kBlocks);
    const TempDir folder;
    MemoPool pool;
    // 4000 bytes hold three mono blocks of 300 * 4 = 1200 bytes, or one stereo block of 2400, so
    // twelve blocks must reuse the space.
    ASSERT_TRUE(pool.SetSize(4000));
    DiskThread disk(pool);

    for (const int channels : {1, 2}) {
        VlpSamp sample;
        sample.bits = 32;
        sample.rate = 48000;
        sample.channels = channels;
        ASSERT_TRUE(disk.WavOpen(folder / "take.wav", sample, kBlock));
        for (int block = 0; block < kBlocks; ++block) {
            ASSERT_TRUE(WaitUntil([&] { return disk.GetBacklog() == 0; }));
            disk.WavWrite(&input[2 * kBlock * block], kBlock);
        }
        disk.WavClose();
        // The file may be finished after WavClose returns, so state and checksum are read once the
        // thread has let go of it.
        ASSERT_TRUE(WaitUntil([&] { return !disk.IsOpen(); }));

        EXPECT_EQ(disk.GetState(), DiskThread::State::kSaved);
        EXPECT_NE(sample.GetChecksum(), 0u);
        Signal written;
        ByteReader file(ReadFile(folder / "take.wav"));
        for (file.Seek(sample.dataOffset); !file.AtEnd();) written.push_back(file.F32());
        EXPECT_EQ(written, channels == 1 ? Channel(input, 0) : input);
    }
}

}  // namespace
}  // namespace vorlane
