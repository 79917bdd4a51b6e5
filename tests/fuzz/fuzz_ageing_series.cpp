// Measurement series of the ageing expert: the input as the first file of a
// before-ageing and of an after-ageing series, read with the header length
// its first lines give, then analysed as the window does after an import (the
// raw curves, harmonics and their upper envelope, every statistic, the error
// probabilities and each report), and both files merged into a third series.
#include "fuzz_entries.h"
#include "fuzz_support.h"

#include "ageing/ageing_extraction.h"
#include "ageing/ageing_import.h"
#include "ageing/ageing_statistics.h"
#include "util/file_io.h"

#include <algorithm>

int FuzzAgeingSeries(const std::uint8_t* data, std::size_t size) {
    const std::string before = fuzz::InputFile(data, size, "before1.txt");
    const std::string after = fuzz::InputFile(data, size, "after1.txt");
    const std::string text = fuzz::Text(data, size);
    int header = 1;
    fuzz::Read([&] { header = std::max(1, DetectHeaderLength(TextLines(text).Views())); });
    AgeingSets sets;
    sets.BeforeFile = before;
    sets.AfterFile = after;
    fuzz::Read([&] {
        ImportBeforeSeries(sets, std::to_string(header));
        ImportAfterSeries(sets);
        sets.PointCount();
        RawCurvesText(sets);
    });
    std::vector<int> samples;
    for (int k = 0; k < sets.SampleCount(); ++k) samples.push_back(k);
    AgeingExtraction none;
    for (const bool envelope : {false, true}) {
        fuzz::Read([&] {
            ExtractionParams p;
            p.UpperEnvelope = envelope;
            p.F1 = 1e6;
            p.N = 8;
            p.Window.Tolerance = 10;
            const AgeingExtraction ext = ExtractHarmonics(sets, p);
            const AgeingSource sources[] = {AgeingSource::Raw, envelope ? AgeingSource::Envelope : AgeingSource::Harmonics};
            for (const AgeingSource source : sources) {
                const AgeingCurves curves = BuildAgeingCurves(sets, source == AgeingSource::Raw ? none : ext, source, samples);
                HarmonicsFileText(sets.BeforeFile, curves, sets.BeforeLoaded);
                const AgeingAnalysis a = AnalyseAgeing(curves);
                RiskSettings r;
                r.Samples = a.SampleCount;
                const ErrorProbabilities proba = ComputeErrorProbabilities(a, r);
                ProbabilityPercentText(proba.Before);
                for (int report = 0; report <= 3; ++report) AgeingReportText(report, sets.BeforeFile, a, proba, {});
            }
        });
    }
    fuzz::Read([&] { MergeSeries(before, after, SeriesDirectory(before), "merged"); });
    return 0;
}
