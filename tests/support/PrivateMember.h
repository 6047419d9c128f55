#pragma once

namespace vesmartest
{
    /** Hands a test the pointer to a private member without the class
        naming the test: an explicit instantiation may name a private member,
        and the friend function that this one defines gives the pointer out.

        A tag, declared in this namespace (where the friend is defined), names
        the member pointer's type and declares the getter:
            struct SampleRate { using Pointer = double Processor::*; friend Pointer pointerTo (SampleRate); };
        One source file of the program instantiates this template for it,
            template struct vesmartest::PrivateMember<SampleRate, &Processor::sampleRate>;
        and hands the pointer on from there: the getter is inline, so it is
        made only where the instantiation is seen and the getter is called.
    */
    template <typename Tag, typename Tag::Pointer member>
    struct PrivateMember
    {
        friend typename Tag::Pointer pointerTo (Tag)    { return member; }
    };
} // namespace vesmartest
