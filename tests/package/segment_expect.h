/*
 * Checks a generated lead segment against a hand-built one: the type exactly, then length,
 * direction, end widths and thicknesses, and both cross sections within one absolute tolerance.
 * Points and normals are not compared, so callers check them separately.
 */
#pragma once
// Compares the completed fields of a segment with what they should be.
#include "package/model/geometry_model.h"

#include <gtest/gtest.h>

inline void ExpectSegmentFields(const LeadSegmentType& actual, const LeadSegmentType& expected, double tolerance = 1e-12) {
    EXPECT_EQ(actual.typ, expected.typ);
    EXPECT_NEAR(actual.long_line, expected.long_line, tolerance);
    EXPECT_NEAR(actual.dir.x, expected.dir.x, tolerance);
    EXPECT_NEAR(actual.dir.y, expected.dir.y, tolerance);
    EXPECT_NEAR(actual.dir.z, expected.dir.z, tolerance);
    EXPECT_NEAR(actual.w, expected.w, tolerance);
    // The end fields are compared for every segment type, so an expected segment must hold
    // whatever the generator leaves there.
    EXPECT_NEAR(actual.w_end, expected.w_end, tolerance);
    EXPECT_NEAR(actual.e, expected.e, tolerance);
    EXPECT_NEAR(actual.e_end, expected.e_end, tolerance);
    EXPECT_NEAR(actual.section, expected.section, tolerance);
    EXPECT_NEAR(actual.section_lat, expected.section_lat, tolerance);
}
