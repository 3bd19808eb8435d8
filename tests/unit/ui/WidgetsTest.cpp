// The small pieces: toggles, tabs, the text entry (focus, typed text, keys), counters that count
// up, badges, and labels that fit the box the layout gives them.
#include <gtest/gtest.h>

#include <vector>

#include "UiTestWorld.h"
#include "platform/engine/Text.h"
#include "platform/engine/ui/UiBadge.h"
#include "platform/engine/ui/UiCounter.h"
#include "platform/engine/ui/UiFactory.h"
#include "platform/engine/ui/UiLabel.h"
#include "platform/engine/ui/UiPopup.h"
#include "platform/engine/ui/UiTabs.h"
#include "platform/engine/ui/UiTextField.h"
#include "platform/engine/ui/UiToggle.h"

namespace {
// Each test builds its own UiTestWorld, places a widget under the canvas with UiFactory, changes
// it by touch, key or setter, and reads the result from the widget's public state or from a
// callback. A frame has to run before a position is read, because CanvasCenter uses the rectangle
// left by the last layout. Down, Move, Up and Press each run one frame and Tap runs three, so
// animations are already under way when a tap returns. The frame counts in the tests are therefore
// time: 15 frames are a quarter of a second.
TEST(Widgets, ATogglesFlipsOnAClickAndItsKnobSlidesAcross) {
  UiTestWorld ui;
  UiToggle* toggle = UiFactory::Toggle(ui.canvas->safe(), "Sound", false);
  std::vector<bool> seen;
  Connection c = toggle->changed.Connect([&](bool on) { seen.push_back(on); });
  ui.Frame();
  // The knob's place before the tap is the baseline, so the check below measures travel and does
  // not depend on where the toggle sits on the canvas.
  float offX = ui.CanvasCenter(toggle->knob->node()).x;
  ui.Tap(ui.CanvasCenter(toggle->node()));
  EXPECT_TRUE(toggle->isOn());
  // With the three frames of the tap this makes 13, about 0.22 s, by which time the slide has to
  // be complete.
  ui.Frame(10);
  EXPECT_FLOAT_EQ(toggle->knobShare(), 1.0f);
  EXPECT_NEAR(ui.CanvasCenter(toggle->knob->node()).x - offX, 150 - 68 - 16, 0.01f);
  toggle->SetOn(false);  // set from outside: not announced
  // Comparing the whole list shows two things: the tap was announced once, and SetOn added no
  // second entry.
  EXPECT_EQ(seen, (std::vector<bool>{true}));
}

TEST(Widgets, ATabClickSelectsThatTab) {
  UiTestWorld ui;
  UiTabs* tabs = UiFactory::Tabs(ui.canvas->safe(), "Kinds", {"Rackets", "Skins", "Shoes"});
  // No tab has index -1, so a callback that does not run cannot pass for a selection.
  int selected = -1;
  Connection c = tabs->selectionChanged.Connect([&](int i) { selected = i; });
  ui.Frame();
  ui.Tap(ui.CanvasCenter(tabs->tab(2)));
  EXPECT_EQ(tabs->selected(), 2);
  EXPECT_EQ(selected, 2);
  // TabAt answers from the point it is given: tab 0 is found while tab 2 is the selected one.
  EXPECT_EQ(tabs->TabAt(ui.CanvasCenter(tabs->tab(0))), 0);
}

TEST(Widgets, ATextFieldTakesTypedTextWhileFocused) {
  UiTestWorld ui;
  UiTextField* field = UiFactory::TextField(ui.canvas->safe(), "Nickname", "Your name");
  // The limit counts letters, not bytes: the text kept below has six letters in seven bytes, as
  // the accented one takes two.
  field->maxLength = 6;
  std::vector<std::string> submitted;
  Connection c = field->submitted.Connect([&](const std::string& s) { submitted.push_back(s); });
  ui.Frame();
  Input& input = ui.world.input();
  // This text must be dropped, not saved up for the next focus; the exact comparison after the tap
  // would show it.
  input.PushText("ignored");  // nothing is focused
  ui.Frame();
  EXPECT_EQ(field->text(), "");
  EXPECT_FALSE(input.textInputWanted());
  EXPECT_EQ(field->label->text(), "Your name");

  ui.Tap(ui.CanvasCenter(field->node()));
  EXPECT_TRUE(field->focused());
  EXPECT_TRUE(input.textInputWanted());
  EXPECT_GT(input.textInputField().width, 0.0f);
  input.PushText("Z\xC3\xA9");
  input.PushText("der\n!!!");  // the line break is dropped; the length stops at six letters
  ui.Frame();
  // The literal is in two parts because a hex escape takes in every hex digit that follows, and
  // the d and e of "der" would be read as part of it.
  EXPECT_EQ(field->text(),
            "Z\xC3\xA9"
            "der!");
  ui.Press(Key::Backspace);
  // Backspace has removed the "!", so three steps left from the end put the caret just before the
  // d, with the two-byte letter behind it. Deleting that letter leaves the caret at index 1, after
  // the Z.
  for (int i = 0; i < 3; ++i) ui.Press(Key::Left);
  ui.Press(Key::Backspace);  // takes the two-byte letter whole
  EXPECT_EQ(field->text(), "Zder");
  EXPECT_EQ(field->caretIndex(), 1u);
  ui.Press(Key::End);
  ui.Press(Key::Enter);
  EXPECT_EQ(submitted, (std::vector<std::string>{"Zder"}));
  EXPECT_FALSE(field->focused());
  ui.Frame();
  EXPECT_FALSE(input.textInputWanted());

  // A tap elsewhere lets go, and so does Back, which then closes nothing else.
  UiPopup* popup = UiFactory::Popup(*ui.canvas, "Name", {900, 700}, "NAME");
  // The same field moves into the popup, so that Back has two possible takers: the focused field
  // and the open popup.
  field->node()->SetParent(popup->panel->Find("Body"));
  RectOf(field->node())->Place(UiAnchor::Center, {}, {720, 130});
  popup->Open();
  ui.Frame(15);
  ui.Tap(ui.CanvasCenter(field->node()));
  EXPECT_TRUE(field->focused());
  // The field is 130 high, so 250 from its centre is well outside it.
  ui.Tap(ui.CanvasCenter(field->node()) + Vec2{0, 250});
  EXPECT_FALSE(field->focused());
  ui.Tap(ui.CanvasCenter(field->node()));
  ui.Press(Key::Back);
  EXPECT_FALSE(field->focused());
  EXPECT_TRUE(popup->isOpen());
  ui.Press(Key::Back);
  EXPECT_FALSE(popup->isOpen());
}

TEST(Widgets, ACounterCountsUpAndEndsOnItsValue) {
  UiTestWorld ui;
  UiCounter* coins = UiFactory::Counter(ui.canvas->safe(), "Coins", 56, "<sprite=0> ");
  int finished = 0;
  Connection c = coins->finished.Connect([&] { ++finished; });
  // The starting value is set without counting. It must not raise finished either, or the total
  // below would be 2.
  coins->SetValue(250, false);
  ui.Frame();
  coins->SetValue(12250);
  std::vector<int64_t> shown;
  for (int i = 0; i < 40; ++i) {
    ui.Frame();
    shown.push_back(coins->shownValue());
  }
  for (size_t i = 1; i < shown.size(); ++i) EXPECT_GE(shown[i], shown[i - 1]);
  // Index 5 is the sixth frame, 0.1 s in. A value strictly between the two ends shows that the
  // counter neither jumped to the end nor stood still.
  EXPECT_GT(shown[5], 250);
  EXPECT_LT(shown[5], 12250);
  EXPECT_EQ(shown.back(), 12250);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(coins->node()->GetComponent<UiLabel>()->text(), "<sprite=0> 12,250");
  EXPECT_EQ(UiCounter::Format(-1234567, true), "-1,234,567");
}

TEST(Widgets, ABadgeHidesAtZeroAndCapsItsCount) {
  UiTestWorld ui;
  Node* tab = UiFactory::Box(ui.canvas->safe(), "Tab");
  UiBadge* badge = UiFactory::Badge(tab, "New");
  EXPECT_FALSE(badge->shown());
  badge->SetCount(3);
  EXPECT_TRUE(badge->shown());
  EXPECT_EQ(badge->label->text(), "3");
  ui.Frame();
  EXPECT_GT(badge->node()->localScale.x, 1.0f);  // it pops as it grows
  ui.Frame(20);
  EXPECT_FLOAT_EQ(badge->node()->localScale.x, 1.0f);
  badge->SetCount(120);
  EXPECT_EQ(badge->label->text(), "99+");
  badge->SetCount(0);
  EXPECT_FALSE(badge->shown());
}

TEST(Widgets, ALabelFitsTheBoxTheLayoutGivesIt) {
  UiTestWorld ui;
  UiLabel* label = UiFactory::Label(ui.canvas->safe(), "Tip", "", 44);
  RectOf(label->node())->Place(UiAnchor::Center, {}, {600, 150});
  label->SetText("Swipe toward the other half to hit the ball; a longer swipe hits harder");
  ui.Frame();
  Text* text = label->node()->GetComponent<Text>();
  EXPECT_TRUE(label->fits());
  // The label starts at size 44 and may shrink to fit, but not below 34; beyond that it has to
  // wrap.
  EXPECT_GE(text->size, 34.0f);
  EXPECT_GT(label->lineCount(), 1);
  EXPECT_NE(text->text.find('\n'), std::string::npos);
  // The lines must fit the height together: at size 44 three lines take 132 of the 150, and a
  // fourth would make 176.
  EXPECT_LE(label->lineCount() * text->size, 150.0f);
  // Light text on colour carries an outline.
  EXPECT_GT(text->outline.a, 0.0f);
}
}  // namespace
