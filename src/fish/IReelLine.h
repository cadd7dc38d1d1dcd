#pragma once

// The reel's line sound as the bait starts it when a fish touches a full hook. The casting bar (in
// the cycle above) owns the sound and answers.
class IReelLine {
public:
    virtual ~IReelLine() = default;

    // Plays the line sound (after 0.35 s with `isDelay`) unless it already plays.
    virtual void StartLineSound(bool isDelay) = 0;
};
