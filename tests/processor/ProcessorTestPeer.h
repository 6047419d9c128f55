/*
 * Gives tests access to the processor's private audio-side members without the processor naming
 * them as friends. One X-macro lists each member's name and type. It is expanded here into a tag
 * struct and a pointerOf declaration per member, and in ProcessorTestPeer.cpp into an explicit
 * instantiation of PrivateMember plus the pointerOf definition. Access checks do not apply to
 * names in explicit instantiations, so the pointer-to-member can be formed there and handed out.
 * get<Tag>() applies that pointer to the wrapped processor, and the named accessors unwrap the
 * smart pointers and owned arrays.
 */
#pragma once

#include "processor/VesmarAudioProcessor.h"
#include "tests/support/PrivateMember.h"

// The processor's private audio-side members that the tests read: a tag for
// each (see PrivateMember), reached in ProcessorTestPeer.cpp.
#define VESMAR_PROCESSOR_PRIVATE_MEMBERS(member) \
    member (inGainSmoother,     std::unique_ptr<SmoothedParameter>) \
    member (outGainSmoother,    std::unique_ptr<SmoothedParameter>) \
    member (dryWetSmoother,     std::unique_ptr<SmoothedParameter>) \
    member (xPosSmoother,       std::unique_ptr<SmoothedParameter>) \
    member (yPosSmoother,       std::unique_ptr<SmoothedParameter>) \
    member (sampleRate,         double) \
    member (inverseSampleRate,  double) \
    member (updateInterval,     int) \
    member (updateCounter,      int) \
    member (trajectoryX,        float) \
    member (trajectoryY,        float) \
    member (dirX,               bool) \
    member (dirY,               bool) \
    member (dryBuffer,          juce::AudioBuffer<float>) \
    member (dcBlockers,         juce::OwnedArray<DcBlocker>) \
    member (granulizers,        juce::OwnedArray<juce::OwnedArray<Granulizer>>) \
    member (resonators,         juce::OwnedArray<juce::OwnedArray<Resonator>>) \
    member (diffusers,          juce::OwnedArray<Diffuser>)

namespace vesmartest
{
    /** One tag per member; in this namespace, as PrivateMember is, so that
        its getter is the one that PrivateMember defines. */
    struct ProcessorMembers
    {
       // Each tag carries its pointer-to-member type. The friend pointerTo declared inside it can
       // only be found by argument-dependent lookup on the tag, and its definition comes from the
       // PrivateMember instantiation. A type in the list must match the member's declared type
       // exactly, or the instantiation does not compile.
       #define VESMAR_DECLARE_PROCESSOR_MEMBER(name, type) \
        struct name { using Pointer = type VesmarAudioProcessor::*; friend Pointer pointerTo (name); };

        VESMAR_PROCESSOR_PRIVATE_MEMBERS (VESMAR_DECLARE_PROCESSOR_MEMBER)

       #undef VESMAR_DECLARE_PROCESSOR_MEMBER
    };
} // namespace vesmartest

// Reads the processor's private audio-side state for tests.
struct VesmarAudioProcessorTestPeer
{
    using Members = vesmartest::ProcessorMembers;

    /** Where each member's pointer is handed out: defined in
        ProcessorTestPeer.cpp, next to the one instantiation that reaches it. */
   #define VESMAR_DECLARE_PROCESSOR_MEMBER_POINTER(name, type) \
    static Members::name::Pointer pointerOf (Members::name);

    VESMAR_PROCESSOR_PRIVATE_MEMBERS (VESMAR_DECLARE_PROCESSOR_MEMBER_POINTER)

   #undef VESMAR_DECLARE_PROCESSOR_MEMBER_POINTER

    explicit VesmarAudioProcessorTestPeer (VesmarAudioProcessor& p) : processor (p) {}

    // Returns a mutable reference even from const accessors, because the processor is held by
    // reference and the peer's constness does not carry over to it.
    template <typename Member>
    auto& get() const       { return processor.*pointerOf (Member {}); }

    SmoothedParameter& inGainSmoother()     { return *get<Members::inGainSmoother>(); }
    SmoothedParameter& outGainSmoother()    { return *get<Members::outGainSmoother>(); }
    SmoothedParameter& dryWetSmoother()     { return *get<Members::dryWetSmoother>(); }
    SmoothedParameter& xPosSmoother()       { return *get<Members::xPosSmoother>(); }
    SmoothedParameter& yPosSmoother()       { return *get<Members::yPosSmoother>(); }

    double sampleRate() const               { return get<Members::sampleRate>(); }
    double inverseSampleRate() const        { return get<Members::inverseSampleRate>(); }
    int updateInterval() const              { return get<Members::updateInterval>(); }
    int updateCounter() const               { return get<Members::updateCounter>(); }
    float trajectoryX() const               { return get<Members::trajectoryX>(); }
    float trajectoryY() const               { return get<Members::trajectoryY>(); }
    bool dirX() const                       { return get<Members::dirX>(); }
    bool dirY() const                       { return get<Members::dirY>(); }
    // Lets a test force the trajectory's direction flags before processing.
    void setDirections (bool x, bool y)     { get<Members::dirX>() = x; get<Members::dirY>() = y; }
    const juce::AudioBuffer<float>& dryBuffer() const  { return get<Members::dryBuffer>(); }
    // OwnedArray's operator[] yields nullptr for an index out of range, so channel must be below
    // numDcBlockers().
    DcBlocker& dcBlocker (int channel)      { return *get<Members::dcBlockers>()[channel]; }
    int numDcBlockers() const               { return get<Members::dcBlockers>().size(); }
    // The chain index goes through operator[], but the channel goes through getUnchecked with no
    // bounds check. Callers must keep channel within that chain's array.
    Granulizer& granulizer (int chain, int channel)  { return *get<Members::granulizers>()[chain]->getUnchecked (channel); }
    Resonator& resonator (int chain, int channel)    { return *get<Members::resonators>()[chain]->getUnchecked (channel); }
    Diffuser& diffuser (int channel)                 { return *get<Members::diffusers>()[channel]; }
    int numGranulizerChains() const                  { return get<Members::granulizers>().size(); }
    int numResonatorChains() const                   { return get<Members::resonators>().size(); }
    int numDiffusers() const                         { return get<Members::diffusers>().size(); }

    // The peer keeps only a reference and must not outlive the processor.
    VesmarAudioProcessor& processor;
};
