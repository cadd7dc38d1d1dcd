#pragma once

// Casts made since install, kept under "CATCH_COUNT": the casting bar adds one at every cast, the ad
// pacing and the payout's save line read it. Every write is logged as "CatchCount: <value>".
class CastCount {
public:
    static int Get();
    static void Set(int value);
    // One more cast.
    static void Add() { Set(Get() + 1); }
};
