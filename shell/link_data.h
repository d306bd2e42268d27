// What one shell link carries: the target, and the optional fields that the
// option set selects for writing.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

enum TLinkDataOption : uint8_t {
  ldoUseDesc = 0,
  ldoUseArgs = 1,
  ldoUseIcon = 2,
  ldoUseWorkDir = 3,
  ldoUseHotKey = 4,
  ldoUseShowCmd = 5,
};

// A set of TLinkDataOption in 8 bits, bit n for the value n.
class TLinkDataOptions {
 public:
  constexpr TLinkDataOptions() = default;
  constexpr TLinkDataOptions(std::initializer_list<TLinkDataOption> options) {
    for (TLinkDataOption o : options) Include(o);
  }
  constexpr bool Contains(TLinkDataOption o) const { return (bits_ >> o) & 1u; }
  constexpr void Include(TLinkDataOption o) { bits_ = static_cast<uint8_t>(bits_ | (1u << o)); }
  constexpr uint8_t Bits() const { return bits_; }
  constexpr bool operator==(const TLinkDataOptions&) const = default;

 private:
  uint8_t bits_ = 0;
};

struct TLinkData {
  std::string Path;  // the target; always written
  TLinkDataOptions Options;
  std::string Desc;
  std::string Args;
  std::string IconPath;
  int32_t IconIndex = 0;
  std::string WorkDir;
  int32_t ShowCmd = 0;  // an SW_ value
  uint16_t HotKey = 0;  // virtual-key code in the low byte, modifiers in the high byte
};
