/*
 * Runs documents through the compressing plug-ins on top of a disk file and compares the result
 * with independent tools: zlib's own uncompress and the base64 program. Write prints a plain
 * header, then sets the plug-in and prints the document in pieces; Close completes the stream and
 * reports errors.
 */
#include <zlib.h>

#include "FileFixture.h"
#include "fileio/VFileDisk.h"
#include "fileio/VFilePlugZ64.h"
#include "fileio/VFilePlugZlib.h"
#include "support/Process.h"

namespace vorlane::test {
namespace {

class VFilePlugZlibTest : public FileFixture {
protected:
    template <typename Plugin>
    bool Write(std::string_view header, std::string_view document) {
        EXPECT_TRUE(file_.OpenWrite(path_));
        file_.Print(header);
        // Set after the header is printed, so that the header stays uncompressed. An empty
        // document leads to no Print at all, and Close alone must then produce a valid stream.
        file_.SetPlugin(std::make_unique<Plugin>());
        for (std::size_t at = 0; at < document.size(); at += 777) file_.Print(document.substr(at, 777));
        return file_.Close();
    }

    std::string Read(std::string_view stream) {
        EXPECT_TRUE(file_.OpenRead(Holding(stream)));
        file_.SetPlugin(std::make_unique<VFilePlugZlib>());
        std::string document(kRoom, '\0');
        // The room exceeds the longest document, so the read has to stop at the end of the stream.
        document.resize(file_.Read(document.data(), 1, document.size()));
        return document;
    }

    static std::string Uncompressed(const std::string& stream) {
        std::string document(kRoom, '\0');
        // Goes in as the room available and comes back as the length of the document.
        uLongf length = document.size();
        EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(document.data()), &length,
                             reinterpret_cast<const Bytef*>(stream.data()), stream.size()),
                  Z_OK);
        return document.substr(0, length);
    }

    static constexpr std::size_t kRoom = 200'000;
    VFileDisk file_;
};

TEST_F(VFilePlugZlibTest, WritesAndReadsACompleteStreamBehindAPlainHeader) {
    for (const std::string& document :
         {std::string(), RandomBytes(4096), RandomBytes(100'000), std::string(100'000, 'x')}) {
        ASSERT_TRUE(Write<VFilePlugZlib>("head", document));
        ASSERT_TRUE(Content().starts_with("head"));
        const std::string stream = Content().substr(4);
        EXPECT_TRUE(Uncompressed(stream) == document);
        EXPECT_TRUE(Read(stream) == document);
        EXPECT_EQ(file_.GetChar(), VFile::kEndOfData);
        EXPECT_TRUE(file_.Close());
    }
}

TEST_F(VFilePlugZlibTest, ReportsADamagedStreamAndAFullDisk) {
    ASSERT_TRUE(Write<VFilePlugZlib>("", RandomBytes(10000)));
    const std::string stream = Content();
    // A zlib stream ends with a checksum, so without its last byte the whole document can still be
    // unpacked, yet the stream is incomplete. The "?" spoils the header instead.
    for (const std::string& damaged : {stream.substr(0, stream.size() - 1), "?" + stream}) {
        Read(damaged);
        EXPECT_FALSE(file_.Close());
    }
    const FileSizeLimit limit(std::ssize(stream) - 1);
    EXPECT_FALSE(Write<VFilePlugZlib>("", RandomBytes(10000)));
}

TEST_F(VFilePlugZlibTest, Base64FormIsPaddedOnlyAtItsEnd) {
    for (const int size : {10000, 10001, 10002}) {
        ASSERT_TRUE(Write<VFilePlugZlib>("", RandomBytes(size)));
        // Without --wrap=0 the tool would break its output into lines.
        const std::string expected = test::Run({"base64", "--wrap=0", path_}).output;
        // The comparison needs RandomBytes to repeat itself for the same size. Base64 makes four
        // characters of three bytes, so the stream's length modulo three decides how much padding
        // ends the text.
        ASSERT_TRUE(Write<VFilePlugZ64>("", RandomBytes(size)));
        EXPECT_TRUE(Content() == expected) << size;
    }
}

}  // namespace
}  // namespace vorlane::test
