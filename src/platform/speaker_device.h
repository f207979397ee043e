#ifndef ZEMBAQIX_PLATFORM_SPEAKER_DEVICE_H_
#define ZEMBAQIX_PLATFORM_SPEAKER_DEVICE_H_

#include <cstdint>

namespace zq {

// Where the terminal front end sends the speaker: a sound card, or nothing.
class SpeakerDevice {
 public:
  virtual ~SpeakerDevice() = default;
  // The speaker is now on (sounding 1193182 / divisor Hz) or off.
  virtual void Set(bool on, uint16_t divisor) = 0;
};

}  // namespace zq

#endif  // ZEMBAQIX_PLATFORM_SPEAKER_DEVICE_H_
