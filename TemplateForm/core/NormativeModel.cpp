/*
 * Fills a caller's NormativeModel from compiled-in constants and the tables of PublishedNorms.h.
 * The correlations and reliabilities are derived here from the covariances and the reliability
 * complements, so each source has to be in place before the value computed from it.
 */
#include "TemplateForm/core/NormativeModel.h"

#include "Metrics_Papers/reliability.h"
#include "TemplateForm/core/PublishedNorms.h"
#include "matrix_handling/matrix_handling.h"

namespace kelvane {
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

    fill_vector(kIndexCount, model.Means_vec, kIndexMean);
    fill_vector(kIndexCount, model.SDs_vec, kIndexSd);
    // The tables count from 0 and the model from 1: Cov_mat(1, 5) takes kIndexCovariances[0][4],
    // which is 141.75.
    for (int i = 1; i <= kIndexCount; ++i)
        for (int j = 1; j <= kIndexCount; ++j)
            model.Cov_mat(i, j) = kIndexCovariances[i - 1][j - 1];
    // Needs Cov_mat complete. A covariance of 141.75 between two Indexes of variance 225 becomes
    // 141.75 / (15 * 15) = 0.63.
    cov_to_cor(model.Cov_mat, kIndexCount, model.Corr_mat);
    for (int i = 1; i <= kIndexCount; ++i) {
        model.relcompl_vec[i] = kReliabilityComplements[i - 1];
        // The first complement, 0.12, gives a reliability of 0.88.
        model.rels_vec[i] = 1 - model.relcompl_vec[i];
    }
}

} // namespace kelvane
