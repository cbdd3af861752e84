/*
 * Checks the window layer's free helper functions one by one, with no editor or graphics object
 * built. They cover key and wheel input, PNG resource names, which characters a text entry accepts
 * per parameter kind, popup menu labels and choice ids, and the folder and filter strings for file
 * dialogs. Most tests walk a table of inputs and print the failing input with each check.
 */
#include "framework/core/IMenu.h"
#include "framework/core/IPlugParameter.h"
#include "framework/core/StringBuffer.h"
#include "framework/gui/FilePaths.h"
#include "framework/gui/ImageResource.h"
#include "framework/gui/PopupMenu.h"
#include "framework/gui/TextEntry.h"
#include "framework/gui/WindowInput.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace {

TEST(WindowInput, VirtualKeysMapToKeyCodes)
{
  // Digits '0' to '9' map to 5 to 14 and letters to 15 to 40, lower case taking the same codes as
  // upper case (97 → 15, 122 → 40); unmapped keys give -1.
  for (const auto& [virtualKey, keyCode] : {std::pair{32, 0},
                                            {38, 1},
                                            {40, 2},
                                            {37, 3},
                                            {39, 4},
                                            {'0', 5},
                                            {'9', 14},
                                            {'A', 15},
                                            {'Z', 40},
                                            {97, 15},
                                            {122, 40},
                                            {123, -1},
                                            {13, -1},
                                            {36, -1},
                                            {64, -1},
                                            {91, -1}})
    EXPECT_EQ(KeyCodeForVirtualKey(virtualKey), keyCode) << virtualKey;
  // Two results are packed into one comparison, so both calls must hold for the sum to equal -20.
  EXPECT_EQ(WheelNotches(-240) * 10 + WheelNotches(100), -20);
  EXPECT_EQ(TimerPeriodMs(30), 33);
}

TEST(ImageResource, OnlyPngNamesAreLoaded)
{
  // The match ignores case, needs a dot before "png" and must be the last part of the path, so a
  // folder named "x.png" does not count.
  for (const auto& [name, png] : {std::pair{"resources/img/bkg.png", true},
                                  {"X.PNG", true},
                                  {"a.b.Png", true},
                                  {"x.jpg", false},
                                  {"png", false},
                                  {"dir.png/x", false},
                                  {"", false}})
    EXPECT_EQ(HasPngExtension(name), png) << name;
  // A name that is not a PNG is refused before the resource is looked up, and an id with no
  // resource also gives null.
  EXPECT_EQ(LoadPngResource(nullptr, 100, "bkg.jpg"), nullptr);
  EXPECT_EQ(LoadPngResource(nullptr, 999, "nothing.png"), nullptr);
}

TEST(TextEntry, CharactersAndTextsByParameterKind)
{
  IPlugParameter number, toggle;
  number.DefineDouble("n", 0, -10, 10, 0.1);
  toggle.DefineBool("t", false);
  const std::string typed = "09+-.a ,\b";
  std::string numberTakes, toggleTakes, freeTakes;
  for (char c : typed)
  {
    // Each refused character becomes '_', so one string shows the verdict for every typed
    // character.
    numberTakes += TextEntryAccepts(&number, c) ? c : '_';
    toggleTakes += TextEntryAccepts(&toggle, c) ? c : '_';
    freeTakes += TextEntryAccepts(nullptr, c) ? c : '_';
  }
  EXPECT_EQ(numberTakes, "09+-.___\b");
  // A boolean takes digits and signs but no decimal point, while a null parameter takes every
  // character, backspace included.
  EXPECT_EQ(toggleTakes, "09+-____\b");
  EXPECT_EQ(freeTakes, typed);
  EXPECT_EQ(EnteredValue(toggle, "on") * 10 + EnteredValue(toggle, "1"), 10.0);
}

TEST(PopupMenu, LabelsAndIdsNumberTheMenuThenItsSubmenus)
{
  IMenu root, sub;
  for (const char* text : {"one", "two", "three"})
    root.AppendItem(new IMenuItem(text));
  root.ItemAt(1)->SetSubmenu(&sub);
  sub.AppendItem(new IMenuItem("x"));
  sub.AppendItem(new IMenuItem("y"));
  const std::string labels[] = {"three", "3: three", "03: three", "003: three", "three"};
  // Style 0 shows no number, styles 1 to 3 pad the 1-based number to that many digits, and style 4
  // again shows none.
  for (int style = 0; style < 5; ++style)
  {
    root.SetNumbering(style);
    StringBuffer label;
    MenuItemLabel(root, 2, &label);
    EXPECT_EQ(label.Get(), labels[style]);
  }
  // Ids count the root's items first (0 to 2) and then the submenu's (3 and 4); 5 is past the end,
  // so no menu is found.
  for (const auto& [id, menu, index] : {std::tuple{0, &root, 0},
                                        {2, &root, 2},
                                        {3, &sub, 0},
                                        {4, &sub, 1},
                                        std::tuple<int, IMenu*, int>{5, nullptr, -1}})
  {
    int counter = 0;
    // The counter starts at 0 for each lookup; the menu that is found records which of its items
    // was chosen.
    IMenu* found = ResolveMenuChoice(id, &counter, &root);
    EXPECT_EQ(found, menu) << id;
    EXPECT_EQ(found ? found->ChosenIndex() : -1, index) << id;
  }
}

TEST(FilePaths, FolderOfAPath)
{
  // Module paths split at backslashes, a file dialog's also at slashes.
  for (const auto& [path, folder, dialogFolder] : {std::tuple{"C:\\Hosts\\host.exe", "C:\\Hosts\\", "C:\\Hosts\\"},
                                                   {"C:\\Hosts\\", "C:\\Hosts\\", "C:\\Hosts\\"},
                                                   {"plug.dll", "", ""},
                                                   {"\\", "", ""},
                                                   {"/a/b", "", "/a/"},
                                                   {"C:\\a/b\\", "C:\\a/b\\", "C:\\a/b\\"},
                                                   {"", "", ""}})
  {
    EXPECT_EQ(DirectoryOfPath(path), folder) << path;
    EXPECT_EQ(DirectoryOfPath(path, "\\/"), dialogFolder) << path;
  }
}

TEST(FilePaths, DialogFilterFromExtensions)
{
  std::string filter, extension;
  ASSERT_TRUE(FileDialogFilter("wav aif", &filter, &extension));
  // Each pattern ends in a nul and the list ends in two: 11 + 1 + 11 + 1 + 1 = 25 bytes; the
  // default extension is the first one in the list.
  EXPECT_EQ(filter, std::string("*.wav;*.aif\0*.wav;*.aif\0\0", 25));
  EXPECT_EQ(extension, "wav");
  // Lists the dialog's buffers cannot hold are refused whole.
  std::string many;
  for (int i = 0; i < 60; ++i)
    many += "abc ";
  for (const std::string& refused : {std::string(), std::string("  "), std::string(16, 'x'), many})
    EXPECT_FALSE(FileDialogFilter(refused.c_str(), &filter, &extension)) << refused.size();
  // A refused list leaves the earlier default extension as it was.
  EXPECT_EQ(extension, "wav");
}

}  // namespace
