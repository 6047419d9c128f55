/*
 * A VesmarAudioProcessor and its editor live in a fixture, and each test checks the editor from
 * outside. The tests cover the children's kinds, order and rectangles, captions and knob styles,
 * how the knobs and the trajectory switch follow their parameters and report gestures to a host,
 * and some pixels of a snapshot. The children table is in the editor's z-order, so the index
 * constants and knobParameters name positions in it; a child added or moved shifts every index
 * after it. Values sent from other threads are followed by a run of the message loop before the
 * controls are read.
 */
#include <gtest/gtest.h>

#include "editor/VesmarAudioProcessorEditor.h"
#include "processor/VesmarAudioProcessor.h"
#include "tests/editor/EditorTestSupport.h"

#include <functional>
#include <limits>
#include <random>
#include <thread>

namespace
{
    // The kind isKind tests with a dynamic_cast.
    enum class Kind { imageButton, knob, pad, label };

    struct Child
    {
        const char* name;
        Kind kind;
        juce::Rectangle<int> bounds;
    };

    // The 28 children in z-order, each on its rectangle of the layout.
    const Child children[] =
    {
        { "generateWorldButton",    Kind::imageButton, {  24, 142,  60,  60 } },
        { "topLeftButton",          Kind::imageButton, { 396,  72,  60,  60 } },
        { "topRightButton",         Kind::imageButton, { 396, 142,  60,  60 } },
        { "bottomLeftButton",       Kind::imageButton, { 396, 222,  60,  60 } },
        { "bottomRightButton",      Kind::imageButton, { 396, 292,  60,  60 } },
        { "trajectoryButton",       Kind::imageButton, {  38, 322,  32,  32 } },
        { "trajectoryRandomButton", Kind::imageButton, {  24, 222,  60,  60 } },
        { "inGainKnob",             Kind::knob,        { 275, 420,  60,  60 } },
        { "outGainKnob",            Kind::knob,        { 275, 511,  60,  60 } },
        { "dryWetKnob",             Kind::knob,        { 378, 461,  70,  70 } },
        { "xTrajAmountKnob",        Kind::knob,        {  55, 420,  60,  60 } },
        { "xTrajRangeKnob",         Kind::knob,        { 163, 420,  60,  60 } },
        { "yTrajAmountKnob",        Kind::knob,        {  55, 511,  60,  60 } },
        { "yTrajRangeKnob",         Kind::knob,        { 163, 511,  60,  60 } },
        { "pad",                    Kind::pad,         {  98,  70, 284, 284 } },
        { "xLabel",                 Kind::label,       {  13, 420,  42,  60 } },
        { "rangeLabel",             Kind::label,       { 163, 480,  60,  31 } },
        { "speedLabel",             Kind::label,       {  55, 480,  60,  31 } },
        { "yLabel",                 Kind::label,       {  13, 511,  42,  60 } },
        { "inLabel",                Kind::label,       { 251, 420,  24,  60 } },
        { "outLabel",               Kind::label,       { 251, 511,  24,  60 } },
        { "mixLabel",               Kind::label,       { 378, 420,  70,  41 } },
        { "previousButton",         Kind::imageButton, { 110,  20,  19,  24 } },
        { "nextButton",             Kind::imageButton, { 351,  20,  19,  24 } },
        { "presetBoxButton",        Kind::imageButton, { 134,  20, 212,  24 } },
        { "presetNameLabel",        Kind::label,       { 134,  20, 212,  24 } },
        { "saveButton",             Kind::imageButton, { 407,  22,  15,  20 } },
        { "menuButton",             Kind::imageButton, { 377,  22,  15,  20 } },
    };

    // Positions in the children table; they must move with it.
    constexpr int trajectoryButtonIndex = 5;
    constexpr int trajectoryRandomButtonIndex = 6;
    constexpr int dryWetKnobIndex = 9;
    constexpr int presetBoxButtonIndex = 24;
    constexpr int presetNameLabelIndex = 25;

    struct KnobParameter
    {
        int childIndex;
        const char* parameterID;
    };

    // Pairs each knob's child index with the ID of the parameter it must follow.
    const KnobParameter knobParameters[] =
    {
        { 7, "in_gain" }, { 8, "out_gain" }, { 9, "dry_wet" }, { 10, "x_traj_amount" },
        { 11, "x_traj_range" }, { 12, "y_traj_amount" }, { 13, "y_traj_range" },
    };

    // Each test gets a fresh processor and editor. The editor is declared after the processor, so
    // it is destroyed first.
    class EditorTest : public ::testing::Test
    {
    protected:
        // The index must be below getNumChildComponents().
        juce::Component& child (int index) { return *editor->getChildComponent (index); }

        template <typename Type>
        Type& childAs (int index)
        {
            auto* c = dynamic_cast<Type*> (editor->getChildComponent (index));
            // Records a failure naming the index when the child is not of Type.
            EXPECT_NE (c, nullptr) << "child " << index << " is of another kind";
            return *c;
        }

        /** Runs `send` on a host thread of its own or here on the message
            thread, then lets the message thread catch up. */
        static void sendAndDispatch (bool fromHostThread, const std::function<void()>& send, int milliseconds)
        {
            // The host thread is joined before the loop runs, so every value has been sent before
            // the message thread catches up.
            if (fromHostThread)
                std::thread (send).join();
            else
                send();

            // Lets updates the controls posted to the message thread run for the given
            // milliseconds.
            juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
        }

        /** Whether every knob shows its parameter's value; which does not, when not. */
        ::testing::AssertionResult knobsShowTheirParameters()
        {
            for (const auto& k : knobParameters)
            {
                auto* parameter = processor.parameters.getParameter (k.parameterID);
                // The knob's value is in the parameter's own units, so the parameter's normalised
                // value is converted into those units before the two are compared.
                const auto shown = (float) childAs<hlvn::HlvnKnob> (k.childIndex).getValue();
                const auto held = parameter->convertFrom0to1 (parameter->getValue());

                // The helper behind EXPECT_FLOAT_EQ, which accepts a difference of up to four
                // units in the last place. The first knob that differs ends the check.
                if (! ::testing::internal::CmpHelperFloatingPointEQ<float> ("shown", "held", shown, held))
                    return ::testing::AssertionFailure() << k.parameterID << " shows " << shown << ", holds " << held;
            }

            return ::testing::AssertionSuccess();
        }

        juce::Image snapshot()
        {
            // The whole editor with its children, at scale 1, so pixel coordinates are the
            // layout's.
            return editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
        }

        VesmarAudioProcessor processor;
        std::unique_ptr<VesmarAudioProcessorEditor> editor { std::make_unique<VesmarAudioProcessorEditor> (processor) };
    };

    bool isKind (juce::Component& c, Kind kind)
    {
        switch (kind)
        {
            case Kind::imageButton: return dynamic_cast<juce::DrawableButton*> (&c) != nullptr;
            case Kind::knob:        return dynamic_cast<hlvn::HlvnKnob*> (&c) != nullptr;
            case Kind::pad:         return dynamic_cast<VesmarPad*> (&c) != nullptr;
            case Kind::label:       return dynamic_cast<juce::Label*> (&c) != nullptr;
        }

        // Reached only by a value outside the enum.
        return false;
    }
}

TEST_F (EditorTest, IsAFixed480By600Window)
{
    EXPECT_EQ (editor->getWidth(), 480);
    EXPECT_EQ (editor->getHeight(), 600);
    EXPECT_FALSE (editor->isResizable());
}

TEST_F (EditorTest, TwentyEightChildrenInZOrderOnTheirRectangles)
{
    // ASSERT ends the test here, so the loop below never asks for a child that does not exist.
    ASSERT_EQ (editor->getNumChildComponents(), (int) std::size (children));

    for (int i = 0; i < (int) std::size (children); ++i)
    {
        EXPECT_TRUE (isKind (child (i), children[i].kind)) << children[i].name;
        EXPECT_EQ (child (i).getBounds(), children[i].bounds) << children[i].name;
        EXPECT_TRUE (child (i).isVisible()) << children[i].name;
    }
}

TEST_F (EditorTest, ChildrenStayOnTheirRectanglesWhateverTheSize)
{
    // Shrunk and then restored, so any layout run on resize has run before the check.
    editor->setSize (300, 200);
    editor->setSize (480, 600);

    for (int i = 0; i < (int) std::size (children); ++i)
        EXPECT_EQ (child (i).getBounds(), children[i].bounds) << children[i].name;
}

TEST_F (EditorTest, OnlyTheTrajectorySwitchTogglesAndItFollowsTheParameter)
{
    for (int i = 0; i < (int) std::size (children); ++i)
    {
        if (auto* button = dynamic_cast<juce::Button*> (&child (i)))
        {
            // Among all button children, only the trajectory switch may toggle on click.
            EXPECT_EQ (button->getClickingTogglesState(), i == trajectoryButtonIndex) << children[i].name;
        }
    }

    auto& trajectoryButton = childAs<juce::DrawableButton> (trajectoryButtonIndex);
    auto* trajectory = processor.parameters.getParameter ("trajectory");

    // The off art is kept, so the host switching the parameter on can be seen to change the art.
    const auto* offArt = trajectoryButton.getNormalImage();

    // Switched on by the host, it shows its On art at rest.
    trajectory->setValueNotifyingHost (1.0f);
    EXPECT_TRUE (trajectoryButton.getToggleState());
    EXPECT_NE (trajectoryButton.getNormalImage(), offArt);

    trajectory->setValueNotifyingHost (0.0f);
    EXPECT_FALSE (trajectoryButton.getToggleState());

    // A click switches it on and it stays on.
    trajectoryButton.triggerClick();
    // The click's parameter change and the switch's update run through the message loop.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_TRUE (trajectoryButton.getToggleState());
    EXPECT_FLOAT_EQ (processor.parameters.getRawParameterValue ("trajectory")->load(), 1.0f);
}

TEST_F (EditorTest, ImageButtonsShowTheirOnArtOnlyWhilePressedOrOn)
{
    auto& button = childAs<juce::DrawableButton> (0);

    // The button at index 0 stands for the image buttons: it shows no hover art and different art
    // while pressed. The preset box alone is stretched to its 212 by 24 rectangle.
    EXPECT_EQ (button.getStyle(), juce::DrawableButton::ImageFitted);
    EXPECT_EQ (button.getOverImage(), button.getNormalImage());
    EXPECT_NE (button.getDownImage(), button.getNormalImage());
    EXPECT_EQ (childAs<juce::DrawableButton> (presetBoxButtonIndex).getStyle(), juce::DrawableButton::ImageStretched);

    for (int i = 0; i < (int) std::size (children); ++i)
    {
        if (auto* b = dynamic_cast<juce::DrawableButton*> (&child (i)))
        {
            // No image button may take keyboard focus.
            EXPECT_FALSE (b->getWantsKeyboardFocus()) << children[i].name;
        }
    }
}

TEST_F (EditorTest, CaptionsHaveTheirTextsColoursAndFontHeights)
{
    struct Caption { int index; const char* text; float height; juce::uint32 colour; };

    // Colours are ARGB. The preset name starts empty, in the dark colour; the other captions are
    // in the accent green.
    const Caption captions[] =
    {
        { 15, "X", 20.0f, 0xff4bc89a }, { 16, "RANGE", 16.0f, 0xff4bc89a }, { 17, "SPEED", 16.0f, 0xff4bc89a },
        { 18, "Y", 20.0f, 0xff4bc89a }, { 19, "I", 16.0f, 0xff4bc89a },     { 20, "O", 16.0f, 0xff4bc89a },
        { 21, "MIX", 16.0f, 0xff4bc89a },
        { presetNameLabelIndex, "", 16.0f, 0xff272727 },
    };

    for (const auto& c : captions)
    {
        auto& label = childAs<juce::Label> (c.index);
        EXPECT_EQ (label.getText(), juce::String (c.text)) << c.text;
        EXPECT_EQ (label.findColour (juce::Label::textColourId).getARGB(), c.colour) << c.text;
        EXPECT_FLOAT_EQ (label.getFont().getHeight(), c.height) << c.text;
        EXPECT_EQ (label.getJustificationType(), juce::Justification (juce::Justification::centred)) << c.text;
        EXPECT_EQ (label.findColour (juce::Label::backgroundColourId).getAlpha(), 0) << c.text;
        EXPECT_FALSE (label.isEditableOnSingleClick() || label.isEditableOnDoubleClick()) << c.text;
    }
}

TEST_F (EditorTest, AClickOnThePresetNameReachesTheBoxBeneath)
{
    auto& label = child (presetNameLabelIndex);
    bool clicksSelf = true, clicksChildren = true;
    // Both are set to true first, so only the call can make them false.
    label.getInterceptsMouseClicks (clicksSelf, clicksChildren);

    EXPECT_FALSE (clicksSelf);
    EXPECT_FALSE (clicksChildren);

    // A hidden component takes no hit, so the editor is shown before the hit test.
    editor->setVisible (true);
    // The point 240, 32 lies inside both the label and the box (134..346, 20..44). Because the
    // label takes no clicks, the hit goes to the box beneath it.
    EXPECT_EQ (editor->getComponentAt (240, 32), &child (presetBoxButtonIndex));
}

TEST_F (EditorTest, TheDryWetKnobAloneUsesTheBipolarLook)
{
    for (const auto& k : knobParameters)
    {
        auto& look = child (k.childIndex).getLookAndFeel();
        EXPECT_NE (dynamic_cast<hlvn::HVLook*> (&look), nullptr) << k.parameterID;
        // Every knob has the base look; the bipolar look is true for the dry/wet knob and for no
        // other.
        EXPECT_EQ (dynamic_cast<hlvn::HVBipolarLook*> (&look) != nullptr, k.childIndex == dryWetKnobIndex) << k.parameterID;
    }
}

TEST_F (EditorTest, KnobsShowNoValueAndTakeTheirParametersRanges)
{
    for (const auto& k : knobParameters)
    {
        auto& knob = childAs<hlvn::HlvnKnob> (k.childIndex);
        auto* parameter = processor.parameters.getParameter (k.parameterID);

        EXPECT_EQ (knob.getTextBoxPosition(), juce::Slider::NoTextBox) << k.parameterID;
        EXPECT_EQ (knob.getNumChildComponents(), 0) << k.parameterID;
        EXPECT_EQ (knob.getSliderStyle(), juce::Slider::RotaryVerticalDrag) << k.parameterID;
        // The fill is the same green as the captions, and the background is fully transparent.
        EXPECT_EQ (knob.findColour (juce::Slider::rotarySliderFillColourId).getARGB(), 0xff4bc89au) << k.parameterID;
        EXPECT_EQ (knob.findColour (juce::Slider::backgroundColourId).getAlpha(), 0) << k.parameterID;
        EXPECT_FALSE (knob.getWantsKeyboardFocus()) << k.parameterID;

        const auto range = parameter->getNormalisableRange();
        // The knob's range must be the parameter's, in the parameter's units.
        EXPECT_DOUBLE_EQ (knob.getMinimum(), range.start) << k.parameterID;
        EXPECT_DOUBLE_EQ (knob.getMaximum(), range.end) << k.parameterID;
    }
}

TEST_F (EditorTest, ADoubleClickReturnsEachKnobToItsParametersDefault)
{
    for (const auto& k : knobParameters)
    {
        auto& knob = childAs<hlvn::HlvnKnob> (k.childIndex);
        auto* parameter = processor.parameters.getParameter (k.parameterID);
        const auto defaultValue = parameter->convertFrom0to1 (parameter->getDefaultValue());

        // Moved to the end farther from the default: a default above 0.5 goes to 0, anything else
        // to 1.
        parameter->setValueNotifyingHost (parameter->getDefaultValue() > 0.5f ? 0.0f : 1.0f);
        // ASSERT stops this knob's check when the move left the value on its default, since the
        // double-click would then prove nothing.
        ASSERT_NE (processor.parameters.getRawParameterValue (k.parameterID)->load(), defaultValue) << k.parameterID;

        // Clicked at 30, 30, which is inside both the 60-pixel knobs and the 70-pixel dry/wet
        // knob.
        knob.mouseDoubleClick (editortest::mouseAt (knob, 30.0f, 30.0f, 2));

        EXPECT_FLOAT_EQ (processor.parameters.getRawParameterValue (k.parameterID)->load(), defaultValue) << k.parameterID;
        EXPECT_DOUBLE_EQ (knob.getValue(), defaultValue) << k.parameterID;
    }
}

TEST_F (EditorTest, ControlsStayOnTheirParametersWhenAHostSendsNoFiniteNumber)
{
    const float refused[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity() };

    auto& trajectoryButton = childAs<juce::DrawableButton> (trajectoryButtonIndex);
    auto* trajectory = processor.parameters.getParameter ("trajectory");
    // The switch is on first, so a refused value that reached it would turn it off.
    trajectory->setValueNotifyingHost (1.0f);

    for (const auto& k : knobParameters)
        processor.parameters.getParameter (k.parameterID)->setValueNotifyingHost (0.8f);

    // Hosts call from the message thread and from threads of their own.
    for (bool fromHostThread : { false, true })
    {
        for (auto value : refused)
        {
            sendAndDispatch (fromHostThread, [this, value]
            {
                // Every parameter gets each value, the trajectory switch's parameter included.
                for (auto* parameter : processor.getParameters())
                    parameter->setValueNotifyingHost (value);
            }, 50);

            EXPECT_TRUE (knobsShowTheirParameters()) << (fromHostThread ? "from a host thread" : "from the message thread");

            EXPECT_TRUE (trajectoryButton.getToggleState());
            // Compared exactly: the normalised value must still be 1.
            EXPECT_EQ (trajectory->getValue(), 1.0f);
        }
    }
}

TEST_F (EditorTest, ControlsEndOnTheirParametersAfterAnyStormOfValues)
{
    // Each storm: several rounds of finite values to every parameter, then one
    // value that the parameters refuse, from a host thread or from the message
    // thread. A control that showed the value it was handed last, or a value
    // handed before the last one it heard of, would end off its parameter.
    const float refused[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity() };
    auto& trajectoryButton = childAs<juce::DrawableButton> (trajectoryButtonIndex);
    auto* trajectory = processor.parameters.getParameter ("trajectory");
    // A fixed seed, so a failing storm number repeats on every run.
    std::mt19937 random (20261215);
    std::uniform_real_distribution<float> anyValue (0.0f, 1.0f);

    for (int storm = 0; storm < 120; ++storm)
    {
        // The storm number chooses both the thread and the refused value. Storm 0 sends NaN from
        // the message thread, and storms 1 and 2 send +inf and -inf from a host thread. So NaN
        // always comes from the message thread, and the infinities always from a host thread.
        sendAndDispatch (storm % 3 != 0, [&]
        {
            // The generator is used only inside this call, which ends before the next storm
            // begins.
            for (int round = 0; round < 4; ++round)
                for (auto* parameter : processor.getParameters())
                    parameter->setValueNotifyingHost (anyValue (random));

            for (auto* parameter : processor.getParameters())
                parameter->setValueNotifyingHost (refused[storm % 3]);
        }, 5);

        // ASSERT stops at the first storm that leaves a knob off its parameter, so one failure is
        // not repeated in the storms that follow.
        ASSERT_TRUE (knobsShowTheirParameters()) << "after storm " << storm;

        // The switch must be on exactly when the parameter's normalised value is at least 0.5.
        ASSERT_EQ (trajectoryButton.getToggleState(), trajectory->getValue() >= 0.5f) << "after storm " << storm;
    }
}

TEST_F (EditorTest, KnobsMapTheirTravelAsTheirParametersDo)
{
    for (const auto& k : knobParameters)
    {
        auto& knob = childAs<hlvn::HlvnKnob> (k.childIndex);
        const auto range = processor.parameters.getParameter (k.parameterID)->getNormalisableRange();

        // Equal step and skew, plus the mapping checked below, mean a given travel of the knob
        // lands on the same value as the parameter.
        EXPECT_DOUBLE_EQ (knob.getInterval(), range.interval) << k.parameterID;
        EXPECT_DOUBLE_EQ (knob.getSkewFactor(), range.skew) << k.parameterID;

        for (const auto proportion : { 0.0f, 0.1f, 0.25f, 0.5f, 0.77f, 1.0f })
        {
            EXPECT_DOUBLE_EQ (knob.proportionOfLengthToValue (proportion), range.convertFrom0to1 (proportion))
                << k.parameterID << " at " << proportion;
        }
    }
}

TEST_F (EditorTest, AKnobsDragAndTheSwitchsClickAreOneGestureEachForTheHost)
{
    // Listens from here until the end of the test.
    editortest::HostRecorder host (processor);

    for (const auto& k : knobParameters)
    {
        auto& knob = childAs<hlvn::HlvnKnob> (k.childIndex);
        auto* parameter = processor.parameters.getParameter (k.parameterID);
        const auto index = parameter->getParameterIndex();
        // Each knob starts mid-range, and earlier events are cleared, so only this drag is
        // counted.
        parameter->setValueNotifyingHost (0.5f);
        host.events.clear();

        // An upward drag of 25 pixels; a rotary vertical drag raises the value when moved up,
        // hence the check that the value ends above 0.5.
        knob.mouseDown (editortest::mouseAt (knob, 30.0f, 30.0f));
        knob.mouseDrag (editortest::mouseAt (knob, 30.0f, 20.0f));
        knob.mouseDrag (editortest::mouseAt (knob, 30.0f, 5.0f));
        knob.mouseUp (editortest::mouseAt (knob, 30.0f, 5.0f));

        // At least a begin, one value and an end, with begin first and end last.
        ASSERT_GE (host.events.size(), 3u) << k.parameterID;
        EXPECT_EQ (host.events.front().kind, editortest::HostRecorder::Kind::begin) << k.parameterID;
        EXPECT_EQ (host.events.back().kind, editortest::HostRecorder::Kind::end) << k.parameterID;
        EXPECT_EQ (host.count (editortest::HostRecorder::Kind::begin, index), 1) << k.parameterID;
        EXPECT_EQ (host.count (editortest::HostRecorder::Kind::end, index), 1) << k.parameterID;
        EXPECT_GE (host.count (editortest::HostRecorder::Kind::value, index), 1) << k.parameterID;
        EXPECT_GT (parameter->getValue(), 0.5f) << k.parameterID;
        EXPECT_FLOAT_EQ ((float) knob.getValue(), parameter->convertFrom0to1 (parameter->getValue())) << k.parameterID;
    }

    auto& trajectoryButton = childAs<juce::DrawableButton> (trajectoryButtonIndex);
    auto* trajectory = processor.parameters.getParameter ("trajectory");
    trajectory->setValueNotifyingHost (0.0f);
    host.events.clear();

    trajectoryButton.triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);

    // A click on the switch is exactly one begin, the value 1 and one end.
    ASSERT_EQ (host.events.size(), 3u);
    EXPECT_EQ (host.events[0].kind, editortest::HostRecorder::Kind::begin);
    EXPECT_EQ (host.events[1].kind, editortest::HostRecorder::Kind::value);
    EXPECT_EQ (host.events[1].value, 1.0f);
    EXPECT_EQ (host.events[2].kind, editortest::HostRecorder::Kind::end);
    EXPECT_EQ (host.events[1].index, trajectory->getParameterIndex());

    // The host switching it changes the switch, and sends nothing back.
    host.events.clear();
    // A change from the host must start no gesture of its own.
    trajectory->setValueNotifyingHost (0.0f);
    EXPECT_FALSE (trajectoryButton.getToggleState());
    EXPECT_EQ (host.count (editortest::HostRecorder::Kind::begin, trajectory->getParameterIndex()), 0);
}

TEST_F (EditorTest, AKnobMovedWithTheRightButtonLeavesItsParameterAlone)
{
    const auto previousModifiers = juce::ModifierKeys::currentModifiers;
    // A global modifier state, so the knob reads it as a right-button drag.
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);

    for (const auto& k : knobParameters)
    {
        auto& knob = childAs<hlvn::HlvnKnob> (k.childIndex);
        auto* parameter = processor.parameters.getParameter (k.parameterID);
        parameter->setValueNotifyingHost (0.25f);
        const auto held = parameter->getValue();

        // The value change that a right-button drag would cause, sent synchronously.
        knob.setValue (parameter->convertFrom0to1 (0.75f), juce::sendNotificationSync);
        EXPECT_EQ (parameter->getValue(), held) << k.parameterID;
    }

    // Restored before the check, so later tests see no right button. The knob must be back on its
    // parameter and not left at 0.75.
    juce::ModifierKeys::currentModifiers = previousModifiers;
    EXPECT_TRUE (knobsShowTheirParameters());
}

TEST_F (EditorTest, TheConnectorBarJoinsTheTwoTrajectoryButtons)
{
    // Two pixels centred on x 54, the centre of both trajectory buttons. It runs from y 252 (222 +
    // 30, the centre of the random button) for 86 pixels to y 338 (322 + 16, the centre of the
    // switch).
    EXPECT_EQ (editor->getConnectorBounds(), juce::Rectangle<float> (53.0f, 252.0f, 2.0f, 86.0f));

    // Between the two buttons the bar shows, two pixels wide, over the panel.
    const auto image = snapshot();
    const juce::Colour bar (0xff272727);

    // Each y lies between the bottom of the random button (282) and the top of the switch (322),
    // where only the bar covers the panel.
    for (const int y : { 290, 300, 315 })
    {
        EXPECT_EQ (image.getPixelAt (53, y), bar) << y;
        EXPECT_EQ (image.getPixelAt (54, y), bar) << y;
        // Pixels 52 and 55 are outside the bar, so it must be exactly two pixels wide.
        EXPECT_NE (image.getPixelAt (52, y), bar) << y;
        EXPECT_NE (image.getPixelAt (55, y), bar) << y;
    }
}

TEST_F (EditorTest, PaintsTheFrameAndTheLogosWithoutPureWhite)
{
    const auto image = snapshot();
    const EditorLayout layout;

    // Opposite corners both show the frame colour.
    EXPECT_EQ (image.getPixelAt (0, 0), juce::Colour (0xff444444));
    EXPECT_EQ (image.getPixelAt (479, 599), juce::Colour (0xff444444));

    for (const auto area : { layout.logoBounds, layout.makerIconBounds })
    {
        int light = 0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
        {
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto pixel = image.getPixelAt (x, y);
                // ASSERT stops at the first pure white pixel and names it.
                ASSERT_NE (pixel, juce::Colours::white) << x << ", " << y;

                // Counts the pixels painted in this light grey.
                if (pixel == juce::Colour (0xffbdbdbd))
                    ++light;
            }
        }

        EXPECT_GT (light, 0) << "the white of the art shows as light grey in " << area.toString();
    }
}

TEST_F (EditorTest, ItsLookBecomesTheDefaultUntilItCloses)
{
    auto& defaultLook = juce::Desktop::getInstance().getDefaultLookAndFeel();
    EXPECT_EQ (&defaultLook, &editor->getLookAndFeel());
    EXPECT_NE (dynamic_cast<hlvn::HVLook*> (&defaultLook), nullptr);

    // The editor opened last owns the default; when it closes, the framework's
    // own look applies, also while another editor is still open.
    VesmarAudioProcessor secondProcessor;
    auto second = std::make_unique<VesmarAudioProcessorEditor> (secondProcessor);
    // The editor opened last takes over the default look.
    EXPECT_EQ (&juce::Desktop::getInstance().getDefaultLookAndFeel(), &second->getLookAndFeel());

    second.reset();
    // Once the second editor closes, the default is not the custom look, even with the first
    // editor still open.
    EXPECT_EQ (dynamic_cast<hlvn::HVLook*> (&juce::Desktop::getInstance().getDefaultLookAndFeel()), nullptr);

    editor.reset();
}
