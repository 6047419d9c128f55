/*
 * Two helpers for editor tests. mouseAt builds a mouse event at a pixel of a component, so a test
 * can call a handler directly without a window on screen. HostRecorder listens to an
 * AudioProcessor and stores each value change and each gesture begin and end in arrival order, so
 * a test can check what a host would be told. The recorder adds itself as a listener when built
 * and removes itself when destroyed, so it must not outlive its processor.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <vector>

namespace editortest
{
    /** A mouse event at a pixel position of a component, as the framework
        would deliver it. */
    inline juce::MouseEvent mouseAt (juce::Component& component, float x, float y, int clicks = 1)
    {
        /* One time serves as both the event time and the mouse-down time, so the event looks like
           a press at this instant. */
        const auto now = juce::Time::getCurrentTime();
        /* The position is also given as the mouse-down position, so the event carries no drag
           distance of its own. clicks sets the click count a double-click handler sees. */
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(),
                                 { x, y }, juce::ModifierKeys(), 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                 &component, &component, now, { x, y }, now, clicks, false);
    }

    /** What the host hears from a processor: value changes and change gestures,
        in the order they arrive. */
    class HostRecorder : public juce::AudioProcessorListener
    {
    public:
        enum class Kind { begin, value, end };

        struct Event
        {
            Kind kind;
            int index;
            float value;
        };

        explicit HostRecorder (juce::AudioProcessor& p) : processor (p) { processor.addListener (this); }
        ~HostRecorder() override { processor.removeListener (this); }

        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
        {
            /* Value events carry the normalised value the processor reported. */
            events.push_back ({ Kind::value, index, value });
        }

        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
        {
            /* Gesture events have no value; 0 only fills the field. */
            events.push_back ({ Kind::begin, index, 0.0f });
        }

        void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
        {
            events.push_back ({ Kind::end, index, 0.0f });
        }

        /* Counts the events of one kind for one parameter index; other parameters' events are
           ignored. */
        int count (Kind kind, int index) const
        {
            int n = 0;

            for (const auto& e : events)
                if (e.kind == kind && e.index == index)
                    ++n;

            return n;
        }

        /* Public, so a test can clear it between steps and count only what the next action caused. */
        std::vector<Event> events;

    private:
        juce::AudioProcessor& processor;
    };
}
