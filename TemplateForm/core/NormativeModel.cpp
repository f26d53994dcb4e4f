#include "TemplateForm/core/NormativeModel.h"

#include "Metrics_Papers/reliability.h"
#include "matrix_handling/matrix_handling.h"

namespace kelvane {
namespace {

// Intercorrelations of the Indexes times 15 times 15, in Index order. Every
// entry is a multiple of 0.25, so each is held exactly.
constexpr extended kCovariances[kIndexCount][kIndexCount] = {
    { 225, 63, 103.5, 90, 141.75, 173.25 },
    { 63, 225, 72, 72, 78.75, 141.75 },
    { 103.5, 72, 225, 90, 92.25, 159.75 },
    { 90, 72, 90, 225, 81, 153 },
    { 141.75, 78.75, 92.25, 81, 225, 173.25 },
    { 173.25, 141.75, 159.75, 153, 173.25, 225 },
};

// One minus the reliability of each Index, as published.
constexpr extended kReliabilityComplements[kIndexCount] = { 0.12L, 0.2L, 0.15L, 0.18L, 0.17L, 0.06L };

} // namespace

void BuildNormativeModel(NormativeModel& model)
{
    model.Z95 = Z95;
    // Standard-normal quantiles of 25%, 15.87%, 15%, 10%, 5%, 2% and 1%: one-
    // and two-tailed, held as these decimals rather than computed.
    model.CriterionTable = { {
        { -0.67449L, 1.150349L },
        { -1.0L, 1.40961L },
        { -1.0364334L, 1.4395315L },
        { -1.281552L, 1.644854L },
        { -1.644854L, 1.959964L },
        { -2.053749L, 2.326348L },
        { -2.326348L, 2.575829L },
    } };

    model.IndexLabels = {
        "",
        "Immediate Memory Index       : ",
        "Visuospatial/Constructional  : ",
        "Language Index               : ",
        "Attention Index              : ",
        "Delayed Memory Index         : ",
        "Total Scale Index            : ",
    };
    model.DevLabels = {
        "",
        "IM minus Mean : ",
        "VC minus Mean : ",
        "La minus Mean : ",
        "At minus Mean : ",
        "DM minus Mean : ",
    };
    model.SigMark = " p < .05";
    model.NotSigMark = " not sig";

    fill_vector(kIndexCount, model.Means_vec, 100);
    fill_vector(kIndexCount, model.SDs_vec, 15);
    for (int i = 1; i <= kIndexCount; ++i)
        for (int j = 1; j <= kIndexCount; ++j)
            model.Cov_mat(i, j) = kCovariances[i - 1][j - 1];
    cov_to_cor(model.Cov_mat, kIndexCount, model.Corr_mat);
    for (int i = 1; i <= kIndexCount; ++i) {
        model.relcompl_vec[i] = kReliabilityComplements[i - 1];
        model.rels_vec[i] = 1 - model.relcompl_vec[i];
    }
}

} // namespace kelvane
