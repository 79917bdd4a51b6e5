#pragma once
// Counting the pixels of a grabbed OpenGL frame that pass a colour test.
#include <QImage>
#include <QRect>

// The pixels of f inside r (the whole frame when r is empty) for which test holds.
template <class Test>
int Count(const QImage& f, Test test, QRect r = {}) {
    if (r.isNull()) r = f.rect();
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) n += test(f.pixel(x, y)) ? 1 : 0;
    return n;
}
