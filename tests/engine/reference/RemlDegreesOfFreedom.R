# The one-way and consistency bounds of the sparse table in IncompleteTableTest (12 codings by
# 6 raters, 30 scores present) from REML's variance components (lme4, bobyqa, rhoend 1e-12), with
# the df of the scores present: N - n - k + 1 for MSE and N - n for MSW.
options(digits = 15)
vc <- 1.9735023482211038; vr <- 0.34603381141840184; ve <- 0.39782175704328376
n <- 12; k <- 6; N <- 30; a <- 0.05
msc <- k * vc + ve; mse <- ve; msw <- vr + ve
bounds <- function(ms, df2) {
    F0 <- msc / ms
    FL <- F0 / qf(1 - a / 2, n - 1, df2)
    FU <- F0 * qf(1 - a / 2, df2, n - 1)
    c(single = c((FL - 1) / (FL + k - 1), (FU - 1) / (FU + k - 1)), average = c(1 - 1 / FL, 1 - 1 / FU))
}
print(bounds(msw, N - n))         # ICC(1), ICC(k)
print(bounds(mse, N - n - k + 1)) # ICC(C,1), ICC(C,k)
