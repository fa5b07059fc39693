/*
 * Checks how an instrument divides keys or controller values among its programs, and how it gets
 * its name.
 */
#include <gmock/gmock.h>

#include "project/MyInst.h"
#include "support/project/TestProject.h"

namespace vorlane::test {
namespace {

using Range = CMapping::Range;

TEST(Instrument, SwitchesByKeyBelowThePlayingRangeOrByController) {
    MyProject project;
    MyInst& instrument = project.GetInstrument();
    for (const int index : {2, 0, 1}) instrument.AddProgram(index);
    // The third switch key is 14, below the default playing range, which starts at 24.
    EXPECT_EQ(instrument.GetRange(2), (Range{14, 14}));

    instrument.SetControl(1);
    // 128 values for three programs: the ranges start at 0, 128 / 3 = 42 and 256 / 3 = 85.
    EXPECT_THAT((std::array{instrument.GetRange(0), instrument.GetRange(1), instrument.GetRange(2)}),
                testing::ElementsAre(Range{0, 41}, Range{42, 84}, Range{85, 127}));

    project.SetKeyRange(5, 60);
    instrument.Clear();
    EXPECT_EQ(instrument.GetRange(0), (Range{0, 0}));
}

TEST(Instrument, TakesItsNameFromTheFirstProgramOnce) {
    TestProject project("Lead");
    project.CreateProgram("Bass");
    MyInst& instrument = project.GetInstrument();
    instrument.AddProgram(1);
    instrument.AddProgram(0);
    EXPECT_EQ(instrument.GetName(), "Bass_ks");
    // Neither a new order nor another way of switching changes a name once it is given.
    instrument.Swap(0, 1);
    instrument.SetControl(1);
    EXPECT_EQ(instrument.GetName(), "Bass_ks");

    // An empty name asks for a new one, from the program that is now first.
    instrument.SetName("");
    EXPECT_EQ(instrument.GetName(), "Lead_cs");
    instrument.RemoveProgram(0);
    EXPECT_FALSE(instrument.HasProgram(0));
    // HasProgram() takes a program index, GetProgram() a position.
    EXPECT_EQ(instrument.GetProgram(0), 1);
}

}  // namespace
}  // namespace vorlane::test
