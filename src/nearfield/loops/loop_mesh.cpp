/*
 * Builds the filament mesh of circular and rectangular loops around the origin in the plane z = 0,
 * turns and shifts it into place, and checks filament positions against a plane and against a
 * second loop. Each meshing function fills in the segments' ends, sizes and directions, then hands
 * each segment to LayBundle, which places the filaments and their weights. For a rectangle, the
 * weights of one segment add up to its section times its length. RotateLoop turns about the
 * origin, so it has to run before TranslateLoop. The checks look only at filament centres and
 * never at segment ends.
 */
#include "nearfield/loops/loop_mesh.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Every loop over segments in this file uses this clamped count. A negative nbTroncon gives no
// segments, and a count above 2000 is cut to 2000.
int SegmentCount(const Loop_Type& loop) { return std::clamp(loop.nbTroncon, 0, kLoopMaxSegments); }

// Lays the filaments of segment t: the reference point is the middle of the
// segment drawn from its start along its direction (on the tangent for an arc);
// weightLength is the length the filament weights use, which for the circular
// loop depends on the filament's distance to the loop centre.
template <class WeightLength>
int LayBundle(LoopTronc_Type& t, int n, WeightLength weightLength) {
    // psi is the direction's angle in the xy plane. u is that direction and v is the in-plane
    // normal to its right, so filaments are offset across the wire along v and up or down along z.
    const double psi = std::atan2(t.direction.y, t.direction.x);
    const Point3DType u{std::cos(psi), std::sin(psi), 0};
    const Point3DType v{std::sin(psi), -std::cos(psi), 0};
    const Point3DType c{t.start.x + u.x * t.length / 2, t.start.y + u.y * t.length / 2, t.start.z};
    // border is the area of one cell of the n x n grid, and centre is the area of the (n-2) x
    // (n-2) inner block. For n = 6 and a 1 mm square these are 1/36 and 16/36 mm^2, and the 20
    // border cells plus the block add up to the full 1 mm^2.
    const double border = (t.width / n) * (t.height / n);
    const double centre = (1 - 2.0 / n) * t.width * (1 - 2.0 / n) * t.height;
    int m = 0;
    for (int r = 1; r <= n; ++r) {
        for (int k = 1; k <= n; ++k) {
            const bool edge = r == 1 || r == n || k == 1 || k == n;
            // Only border cells and cell (2,2) get a filament. Cell (2,2) stands for the whole
            // inner block and sits at the reference point, so n >= 3 yields 4n - 3 filaments and n
            // = 1 or 2 yields n x n. Since LoopBundleSize caps n at 6, the count stays within the
            // 36 entries of Maille.
            if (!edge && !(r == 2 && k == 2)) continue;
            LoopMaille_Type& f = t.Maille[static_cast<std::size_t>(m++)];
            if (edge) {
                // These are cell centres. For n = 6 and k = 1, a = (1/12 - 0.5) x width, which is
                // 5/12 of the width to one side of the axis.
                const double a = ((2.0 * k - 1) / (2.0 * n) - 0.5) * t.width;
                const double b = ((2.0 * r - 1) / (2.0 * n) - 0.5) * t.height;
                f.position = {c.x + v.x * a, c.y + v.y * a, c.z + b};
                f.weight = border * weightLength(f.position);
            } else {
                f.position = c;
                f.weight = centre * weightLength(f.position);
            }
        }
    }
    return m;
}

}  // namespace

// Examples: 0 or -3 gives 4, 5 gives 5, and 10 gives 6.
int LoopBundleSize(int requested) { return requested < 1 ? 4 : std::min(requested, 6); }

int LoopFilamentsPerSegment(int n) { return n < 3 ? n * n : 4 * n - 3; }

void MeshCircularLoop(LoopElement loop, int n) {
    const int N = SegmentCount(*loop);
    loop->Tronc.resize(static_cast<std::size_t>(N));
    if (N == 0) return;
    n = LoopBundleSize(n);
    loop->nbMaillesPerTronc = LoopFilamentsPerSegment(n);
    const double R = loop->Rloop;
    for (int i = 1; i <= N; ++i) {
        LoopTronc_Type& t = loop->Tronc[static_cast<std::size_t>(i - 1)];
        // Segment i runs counter-clockwise from angle 2pi(i-1)/N to 2pi i/N. Its ends lie on the
        // circle, while length is the arc. For example, R = 10 mm and N = 50 give 1.257 mm.
        const double a1 = 2 * kPi * (i - 1) / N, a2 = 2 * kPi * i / N;
        t.start = {R * std::cos(a1), R * std::sin(a1), 0};
        t.end = {R * std::cos(a2), R * std::sin(a2), 0};
        // The bundle's square circumscribes the wire: both of its sides equal the wire diameter.
        t.width = t.height = 2 * loop->Rw;
        t.length = 2 * kPi * R / N;
        t.section = t.width * t.height;
        // This is the tangent at the segment's mid-angle, a quarter turn ahead, so current flows
        // counter-clockwise.
        const double psi = (a1 + a2) / 2 + kPi / 2;
        t.direction = {std::cos(psi), std::sin(psi), 0};
        // Each filament is weighted by the arc it would sweep at its own distance from the loop
        // centre. Filaments farther out than the axis therefore carry longer lengths than those
        // nearer the centre.
        LayBundle(t, n, [N](Point3DType p) { return Distance3D(p, {0, 0, 0}) * 2 * kPi / N; });
    }
}

void MeshRectangularLoop(LoopElement loop, int n) {
    // Negative side counts count as 0. The total 2(nW + nH) is capped at 2000 and written back to
    // nbTroncon, which the other functions read.
    const int nW = std::max(loop->nbTronconW, 0), nH = std::max(loop->nbTronconH, 0);
    const int N = std::min(2 * (nW + nH), kLoopMaxSegments);
    loop->nbTroncon = N;
    loop->Tronc.resize(static_cast<std::size_t>(N));
    if (N == 0) return;
    n = LoopBundleSize(n);
    loop->nbMaillesPerTronc = LoopFilamentsPerSegment(n);
    const double W = loop->Wloop, H = loop->Hloop;
    int i = 0;
    // One side: count segments from `from` stepping by `step`, flowing along dir.
    const auto side = [&](int count, Point3DType from, Point3DType step, Point3DType dir) {
        // The i < N test stops laying segments once the cap is reached, which leaves the later
        // sides short.
        for (int g = 1; g <= count && i < N; ++g) {
            LoopTronc_Type& t = loop->Tronc[static_cast<std::size_t>(i++)];
            t.start = {from.x + (g - 1) * step.x, from.y + (g - 1) * step.y, 0};
            t.end = {from.x + g * step.x, from.y + g * step.y, 0};
            t.width = t.height = 2 * loop->Rw;
            t.length = std::hypot(step.x, step.y);
            t.section = t.width * t.height;
            t.direction = dir;
            const double L = t.length;
            LayBundle(t, n, [L](Point3DType) { return L; });
        }
    };
    // The sides go counter-clockwise as seen from +z: up the right edge, left along the top, down
    // the left edge, then right along the bottom. For example, W = 20 mm and nW = 5 give 4 mm
    // steps along x.
    side(nH, {W / 2, -H / 2, 0}, {0, H / nH, 0}, {0, 1, 0});
    side(nW, {W / 2, H / 2, 0}, {-W / nW, 0, 0}, {-1, 0, 0});
    side(nH, {-W / 2, H / 2, 0}, {0, -H / nH, 0}, {0, -1, 0});
    side(nW, {-W / 2, -H / 2, 0}, {W / nW, 0, 0}, {1, 0, 0});
}

void RotateLoop(LoopElement loop, double phi, double theta) {
    // The matrix is built once, and its rightmost factor (the theta turn) acts on each point
    // first. Directions turn as well, but weights and lengths are kept, since a rotation preserves
    // distances.
    const Matrix3DType M = Matrix3DMul(Matrix3DRotation(2, phi), Matrix3DRotation(1, theta));
    const int m = loop->nbMaillesPerTronc;
    for (int i = 0; i < SegmentCount(*loop); ++i) {
        LoopTronc_Type& t = loop->Tronc[static_cast<std::size_t>(i)];
        t.start = Matrix3DMulPoint3D(M, t.start);
        t.end = Matrix3DMulPoint3D(M, t.end);
        t.direction = Matrix3DMulPoint3D(M, t.direction);
        for (int p = 0; p < m; ++p) t.Maille[static_cast<std::size_t>(p)].position = Matrix3DMulPoint3D(M, t.Maille[static_cast<std::size_t>(p)].position);
    }
}

// Only points move. direction is a vector and stays as it is, so this must follow RotateLoop,
// which turns about the origin.
void TranslateLoop(LoopElement loop, Point3DType centre) {
    const auto add = [&](Point3DType& p) {
        p.x += centre.x;
        p.y += centre.y;
        p.z += centre.z;
    };
    for (int i = 0; i < SegmentCount(*loop); ++i) {
        LoopTronc_Type& t = loop->Tronc[static_cast<std::size_t>(i)];
        add(t.start);
        add(t.end);
        for (int p = 0; p < loop->nbMaillesPerTronc; ++p) add(t.Maille[static_cast<std::size_t>(p)].position);
    }
}

// A loop without segments passes.
bool IsLoopAboveZ(const Loop_Type* loop, double z0) {
    for (int i = 0; i < SegmentCount(*loop); ++i)
        for (int p = 0; p < loop->nbMaillesPerTronc; ++p)
            if (loop->Tronc[static_cast<std::size_t>(i)].Maille[static_cast<std::size_t>(p)].position.z < z0) return false;
    return true;
}

// Every filament centre of loop1 is compared with every one of loop2, and the first match ends the
// search. The work grows with the product of the counts: 50 segments of 21 filaments each way is
// about 1.1 million comparisons.
bool AreLoopsDisjoint(const Loop_Type* loop1, const Loop_Type* loop2) {
    for (int i = 0; i < SegmentCount(*loop1); ++i)
        for (int p = 0; p < loop1->nbMaillesPerTronc; ++p) {
            const Point3DType a = loop1->Tronc[static_cast<std::size_t>(i)].Maille[static_cast<std::size_t>(p)].position;
            for (int k = 0; k < SegmentCount(*loop2); ++k)
                for (int q = 0; q < loop2->nbMaillesPerTronc; ++q)
                    if (SamePoint3D(a, loop2->Tronc[static_cast<std::size_t>(k)].Maille[static_cast<std::size_t>(q)].position))
                        return false;
        }
    return true;
}
