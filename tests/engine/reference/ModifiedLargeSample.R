# Reference figures of the modified large-sample interval of ICC(A,1) and ICC(A,k) after
# Cappelleri & Ting (2003), from the constants of Ting et al. (1990) as Burdick & Graybill (1992)
# give them. An implementation apart from the engine's: each bound is found by scanning r and
# refining with uniroot where the combination's bound crosses 0, ICC(A,k) from its own
# combination (t1 - t3) - r (t1 + (t2 - t3) / n) rather than by Spearman-Brown.
#   Rscript tests/engine/reference/ModifiedLargeSample.R
suppressMessages(library(lme4))

mls_bound <- function(coefs, S, df, a, lower) {
  G <- 1 - df / qchisq(1 - a, df)
  H <- df / qchisq(a, df) - 1
  plus <- which(coefs > 0); minus <- which(coefs < 0); m <- abs(coefs)
  pooled <- function(q, t, count) {
    g <- 1 - (df[q] + df[t]) / qchisq(1 - a, df[q] + df[t])
    (g^2 * (df[q] + df[t])^2 / (df[q] * df[t]) - G[q]^2 * df[q] / df[t] -
       G[t]^2 * df[t] / df[q]) / (count - 1)
  }
  pairs <- function(set) if (length(set) > 1) combn(set, 2, simplify = FALSE) else list()
  if (lower) {
    V <- sum((G[plus] * m[plus] * S[plus])^2) + sum((H[minus] * m[minus] * S[minus])^2)
    for (q in plus) for (r in minus) {
      f <- qf(1 - a, df[q], df[r])
      V <- V + ((f - 1)^2 - G[q]^2 * f^2 - H[r]^2) / f * m[q] * m[r] * S[q] * S[r]
    }
    for (p in pairs(plus)) V <- V + pooled(p[1], p[2], length(plus)) * prod(m[p] * S[p])
    sum(coefs * S) - sqrt(V)
  } else {
    V <- sum((H[plus] * m[plus] * S[plus])^2) + sum((G[minus] * m[minus] * S[minus])^2)
    for (q in plus) for (r in minus) {
      f <- qf(a, df[q], df[r])
      V <- V + ((1 - f)^2 - H[q]^2 * f^2 - G[r]^2) / f * m[q] * m[r] * S[q] * S[r]
    }
    for (p in pairs(minus)) V <- V + pooled(p[1], p[2], length(minus)) * prod(m[p] * S[p])
    sum(coefs * S) + sqrt(V)
  }
}

# coefs(r): the coefficients of (MSC, MSR, MSE) in the combination that is 0 at r = the ICC.
solve_bounds <- function(coefs, S, df, alpha, from) {
  a <- alpha / 2
  lower <- function(r) mls_bound(coefs(r), S, df, a, TRUE)
  upper <- function(r) mls_bound(coefs(r), S, df, a, FALSE)
  estimate <- uniroot(function(r) sum(coefs(r) * S), c(from, 1), tol = 1e-15)$root
  grid <- seq(from, estimate, length.out = 20001)
  above <- which(sapply(grid, lower) > 0)
  # Nothing from the lowest r up: no lower bound (an ICC(A,k) whose ICC(A,1) bound is below
  # -1/(k - 1)).
  L <- if (length(above) == 0) -Inf else {
    i <- max(above)
    uniroot(lower, grid[c(i, i + 1)], tol = 1e-15)$root
  }
  grid <- seq(estimate, 1, length.out = 20001)
  below <- which(sapply(grid, upper) < 0)
  U <- if (length(below) == 0) 1 else uniroot(upper, grid[c(below[1] - 1, below[1])], tol = 1e-15)$root
  c(estimate = estimate, lower = L, upper = U)
}

icc_a_bounds <- function(msc, msr, mse, n, k, alpha = 0.05) {
  S <- c(msc, msr, mse); df <- c(n - 1, k - 1, (n - 1) * (k - 1)); d <- k - 1 - k / n
  single <- solve_bounds(function(r) c(1 - r, -r * k / n, -(1 + r * d)), S, df, alpha,
                         -1 / d + 1e-9)
  average <- solve_bounds(function(r) c(1 - r, -r / n, -(1 - r / n)), S, df, alpha, -50)
  rbind(`ICC(A,1)` = single, `ICC(A,k)` = average)
}

anova_ms <- function(x) {
  n <- nrow(x); k <- ncol(x); g <- mean(x)
  ssc <- k * sum((rowMeans(x) - g)^2); ssr <- n * sum((colMeans(x) - g)^2)
  sse <- sum((x - g)^2) - ssc - ssr
  c(ssc / (n - 1), ssr / (k - 1), sse / ((n - 1) * (k - 1)), n, k)
}

show <- function(name, ms, alpha = 0.05) {
  cat(name, "\n")
  print(icc_a_bounds(ms[1], ms[2], ms[3], ms[4], ms[5], alpha), digits = 15)
}

rows <- function(...) do.call(rbind, list(...))
shrout_fleiss <- rows(c(9, 2, 5, 8), c(6, 1, 3, 2), c(8, 4, 6, 8), c(7, 1, 2, 6), c(10, 5, 6, 9),
                      c(6, 2, 4, 7))
wines <- rows(c(1, 2, 0, 1), c(1, 3, 3, 2), c(3, 8, 1, 4), c(6, 4, 3, 3), c(6, 5, 5, 6),
              c(7, 5, 6, 2), c(8, 7, 7, 9), c(9, 9, 9, 8))
# Codings that hardly differ: the estimate lies below 0, and so do both bounds' searches.
no_agreement <- rows(c(3, 5, 4), c(4, 3, 5), c(5, 4, 3), c(4, 6, 4), c(3, 4, 5), c(5, 3, 4))
# Two raters, the second well above the first.
two_raters <- rows(c(1, 4), c(2, 4), c(3, 6), c(4, 8), c(5, 7), c(6, 9), c(7, 9), c(8, 12))

show("ShroutFleiss", anova_ms(shrout_fleiss))
show("ShroutFleiss 90%", anova_ms(shrout_fleiss), 0.10)
show("Wines", anova_ms(wines))
show("NoAgreement", anova_ms(no_agreement))
show("TwoRaters", anova_ms(two_raters))

# The sparse table of IncompleteTableTest: REML's components give the mean squares, with the
# raters and codings taking part as k' and n'.
E <- NA
sparse <- rows(c(4.7, 5.1, E, E, E, E), c(E, 5.3, 4.0, E, E, E), c(E, 6.0, 5.5, E, E, 7.5),
               c(1.1, 2.8, E, E, 2.2, E), c(E, 4.6, 5.1, E, E, 5.7), c(5.0, E, E, E, 6.9, 7.4),
               c(E, 3.4, E, E, E, 4.2), c(E, 3.4, 4.1, E, E, 4.0), c(E, E, 6.5, E, 6.3, E),
               c(5.1, E, 6.0, E, E, 7.4), c(E, E, 3.1, 5.4, E, E), c(6.7, E, E, 6.8, E, E))
long <- data.frame(score = as.vector(sparse), coding = factor(rep(seq_len(nrow(sparse)), ncol(sparse))),
                   rater = factor(rep(seq_len(ncol(sparse)), each = nrow(sparse))))
fit <- lmer(score ~ 1 + (1 | coding) + (1 | rater), data = long, REML = TRUE,
            control = lmerControl(optimizer = "bobyqa", optCtrl = list(rhoend = 1e-12)))
vc <- as.data.frame(VarCorr(fit))
vcod <- vc$vcov[vc$grp == "coding"]; vrat <- vc$vcov[vc$grp == "rater"]; verr <- vc$vcov[vc$grp == "Residual"]
n <- nrow(sparse); k <- ncol(sparse)
show("Sparse (REML)", c(k * vcod + verr, n * vrat + verr, verr, n, k))
