#pragma once
// Included before Boost.Math's distributions, in every file that uses them.
//
// Boost.Math evaluates a double's special functions in long double, and for
// each of them (the gamma function's logarithm, the incomplete gamma, erf,
// expm1, the Lanczos sums) it keeps an "initializer": an object built before
// main that calls the function a few times, so that the tables the function
// keeps in local statics are filled before any second thread could race to
// fill them. The program has one thread, and C++ fills such statics safely on
// first use anyway, so all that work bought nothing: every start of the
// program ran it (about 25 KB of code, the long double functions of libm,
// some 0.3 MiB of resident memory), though only the analysis of variance
// needs these functions. Here the initializers for long double are replaced
// by ones that do nothing; the functions and their results are unchanged,
// their tables are filled the first time a P is computed.
#include <boost/math/special_functions/erf.hpp>
#include <boost/math/special_functions/expm1.hpp>
#include <boost/math/special_functions/gamma.hpp>
#include <boost/math/special_functions/lanczos.hpp>

namespace boost::math::detail {

template <class Policy>
struct igamma_initializer<long double, Policy> {
  static void force_instantiate() {}
};
template <class Policy>
struct lgamma_initializer<long double, Policy> {
  static void force_instantiate() {}
};
template <class Policy, class Tag>
struct erf_initializer<long double, Policy, Tag> {
  static void force_instantiate() {}
};
template <class Policy, class Tag>
struct expm1_initializer<long double, Policy, Tag> {
  static void force_instantiate() {}
};

}  // namespace boost::math::detail

namespace boost::math::lanczos {

template <class Lanczos>
struct lanczos_initializer<Lanczos, long double> {
  static void force_instantiate() {}
};

}  // namespace boost::math::lanczos
