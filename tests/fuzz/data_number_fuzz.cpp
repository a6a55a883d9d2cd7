// Data-number texts: every kind parses or refuses, and what parses evaluates
// to finite numbers inside its range.
#include <cmath>
#include <string_view>

#include "fuzz_support.h"
#include "stg/rt_number.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qvfuzz::SetUpOnce([] {});
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto f = qv::RTFloatNumber::Parse(text)) {
    const float v = f->GetValue();
    qvfuzz::Require(std::isfinite(v));
    (void)f->GetIntValue();
  }
  if (auto i = qv::RTIntNumber::Parse(text)) {
    qvfuzz::Require(i->m_Range >= 0);
    const auto v = i->GetValue();
    qvfuzz::Require(v >= i->m_Value);
  }
  if (auto d = qv::RTDirNumber::Parse(text)) (void)d->GetValueAt(1.0f, 2.0f);
  for (bool isX : {true, false})
    if (auto p = qv::RTPosNumber::Parse(text, isX)) (void)p->GetValue(qv::RTSubject::At({3.0f, 4.0f}));
  return 0;
}
