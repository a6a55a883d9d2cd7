#pragma once
// The single-precision sine and cosine of an angle in radians, as the C
// library's sinf and cosf give them, bit for bit, without a library call on
// the processors this replica is made for. A bullet that accelerates or
// turns takes the sine and cosine of its heading every step, and replays and
// golden hashes hold those bits, so only the library's own sums will do.
//
// The library picks its code by processor: with FMA and AVX2 it runs the
// build whose sums are fused (x - n pi/2 and every polynomial step one
// rounding each); elsewhere another build, whose bits may differ. The
// replica does the fused sums (glibc's single-precision sinf and cosf, in
// double: n = the nearest quarter turn, r = x - n pi/2, an odd polynomial for
// the sine of r and an even one for its cosine, the quadrant picking which
// and the sign), so it runs only where the library runs them too; any other
// processor, and angles it leaves to the library (|x| from 120, an infinity,
// a NaN), take the library's calls. tests/stg/sine_cosine_test.cpp holds it
// to the library over every float it computes.

namespace qv {

struct SineCosine {
  float sin = 0.0f, cos = 1.0f;
};

// sinf(x) and cosf(x).
SineCosine SinCos(float x);

namespace sine_cosine_detail {
// Whether SinCos runs the replica on this processor (the library runs the
// fused sums here).
bool Replicated();
// The replica itself; only where Replicated() holds.
SineCosine FusedSinCos(float x);
}  // namespace sine_cosine_detail

}  // namespace qv
