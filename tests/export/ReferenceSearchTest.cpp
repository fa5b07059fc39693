/*
 * Tests the search for sample names in the files of other programs' instruments. `Reference`
 * describes what a reference consists of, as runs of bytes at offsets from the name field, and
 * `Bytes` turns the same description into file content. `Search::In` writes that content to a file
 * and returns one flag for each name, in the order of `names`. The tests vary where a reference
 * lies, how much of it is there and how similar the names are.
 */
#include <gmock/gmock.h>

#include "export/ReferenceSearch.h"
#include "fileio/VFileDisk.h"
#include "support/Files.h"
#include "support/TempDir.h"

namespace vorlane::test {
namespace {

using testing::ElementsAre;

constexpr std::size_t kNameField = 80;

/// As a writer with a name field between two others refers to a sample.
SampleReference Reference(const std::string& name) {
    // The leading zero ties the match to the start of a name, the padding to its end. Zero, name
    // and ".wav" must fit the 80 bytes, so a name may have at most 75; `resize` would cut a longer
    // one.
    std::string field = '\0' + name + ".wav";
    field.resize(kNameField, '\0');
    // "path:" covers the offsets -6 to -2. The byte at -1 belongs to no run, so its value must not
    // matter.
    return {{{.bytes = field}, {.offset = -6, .bytes = "path:"}, {.offset = kNameField, .bytes = "end"}}};
}

struct Search {
    std::vector<bool> In(const std::string& bytes) {
        WriteFile(folder / "instrument", bytes);
        VFileDisk file;
        EXPECT_TRUE(file.OpenRead(folder / "instrument"));
        // A new search for each call, so nothing found in one file counts for the next.
        ReferenceSearch search(names.size(), ".wav", [this](std::size_t index) { return Reference(names[index]); });
        search.Search(file);
        return search.Found();
    }

    std::vector<std::string> names;
    TempDir folder;
};

/// The reference to `name` as the bytes of a file: every run where it belongs, filler between them.
std::string Bytes(const std::string& name) {
    const SampleReference reference = Reference(name);
    std::string bytes(6 + kNameField + 3, '-');
    for (const SampleReference::Run& run : reference.runs) bytes.replace(6 + run.offset, run.bytes.size(), run.bytes);
    return bytes;
}

TEST(ReferenceSearch, FindsEachReferenceWhereverAPieceOfTheFileEnds) {
    Search search{.names = {"Piano127_c3", "Piano127_c#3", std::string(50, 'P') + "127_c3"}};
    const std::string piano = Bytes(search.names[0]);
    const std::string longName = Bytes(search.names[2]);
    // Moves the first reference, 89 bytes long, one byte at a time across offset 65536, from
    // ending 8 bytes before it to starting 7 behind it. The second follows after a gap of 0 to 2
    // bytes. The name with "c#3" is never written and must stay unfound.
    for (std::size_t at = (1 << 16) - piano.size() - 8; at < (1 << 16) + 8; ++at) {
        EXPECT_THAT(search.In(std::string(at, 'x') + piano + std::string(at % 3, 'x') + longName),
                    ElementsAre(true, false, true))
            << "at " << at;
    }
}

TEST(ReferenceSearch, NeedsEveryRunWholeWithinTheFile) {
    Search search{.names = {"Piano127_c3", "P"}};
    const std::string piano = Bytes(search.names[0]);
    // Lacks just the last byte of "end".
    const std::string cut = piano.substr(0, piano.size() - 1);
    EXPECT_THAT(search.In(piano), ElementsAre(true, false));
    EXPECT_THAT(search.In(std::string(1 << 17, 'x') + piano), ElementsAre(true, false));
    EXPECT_THAT(search.In(std::string(1 << 17, 'x') + cut), ElementsAre(false, false));
    EXPECT_THAT(search.In(piano.substr(1)), ElementsAre(false, false)) << "the run before the name starts too early";
    // The name and what follows it, but a different field before it.
    std::string other = piano;
    // Spoils "path:" of the first reference; the second must still be found after the rejected
    // one.
    other[0] = 'q';
    EXPECT_THAT(search.In(other + Bytes("P")), ElementsAre(false, true));
}

TEST(ReferenceSearch, ComparesAPathWholeThoughTheyShareTheirLastBytes) {
    const std::string tail(40, 'T');
    // The two fields differ in a single byte near their start, so comparing only their ends would
    // report both.
    Search search{.names = {"a/" + tail, "b/" + tail}};
    EXPECT_THAT(search.In(std::string(100, 'x') + Bytes(search.names[1])), ElementsAre(false, true));
}

}  // namespace
}  // namespace vorlane::test
