// Where the test peer reaches the processor's private members: each one is
// named once, in an explicit instantiation (see PrivateMember).

#include "tests/processor/ProcessorTestPeer.h"

#define VESMAR_REACH_PROCESSOR_MEMBER(name, type) \
    template struct vesmartest::PrivateMember<vesmartest::ProcessorMembers::name, &VesmarAudioProcessor::name>; \
    \
    VesmarAudioProcessorTestPeer::Members::name::Pointer VesmarAudioProcessorTestPeer::pointerOf (Members::name tag) \
    { \
        return pointerTo (tag); \
    }

VESMAR_PROCESSOR_PRIVATE_MEMBERS (VESMAR_REACH_PROCESSOR_MEMBER)
