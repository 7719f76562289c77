// The kernels for processors with AVX2, built with AVX2 and without fused multiply-adds (see
// cmake/VectorCode.cmake); only called where the processor has AVX2.
#include "processor/engine/TapeKernelsImpl.h"

#if ! XSIMD_WITH_AVX2
#error "this file must be compiled for AVX2"
#endif

namespace tape_kernels
{
template void Apply::operator()<xsimd::avx2> (xsimd::avx2, Function, double*, int) const noexcept;
template void HalfBandSum::operator()<xsimd::avx2> (xsimd::avx2, const float*, const float*, int, int, float*, int) const noexcept;
template void SincRead::operator()<xsimd::avx2> (xsimd::avx2, const float*, const int*, float*, int, int, float*, int) const noexcept;
} // namespace tape_kernels
