<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en_US">
<context>
    <name>AgreementDetails</name>
    <message>
        <source>undefined</source>
        <translation>nicht definiert</translation>
    </message>
    <message>
        <source>more than 1,000 distinct values; the scores are no categories</source>
        <translation>mehr als 1.000 verschiedene Werte; die Werte sind keine Kategorien</translation>
    </message>
    <message>
        <source>fewer than 2 raters with scores</source>
        <translation>weniger als 2 Rater mit Werten</translation>
    </message>
    <message>
        <source>Cohen&apos;s kappa needs exactly 2 raters</source>
        <translation>Cohens Kappa braucht genau 2 Rater</translation>
    </message>
    <message>
        <source>fewer than 2 complete codings</source>
        <translation>weniger als 2 vollständige Kodierungen</translation>
    </message>
    <message>
        <source>fewer than 2 codings with 2 or more scores</source>
        <translation>weniger als 2 Kodierungen mit 2 oder mehr Werten</translation>
    </message>
    <message>
        <source>only one category is used</source>
        <translation>nur eine Kategorie kommt vor</translation>
    </message>
    <message>
        <source>category not used in the complete codings</source>
        <translation>Kategorie in den vollständigen Kodierungen nicht benutzt</translation>
    </message>
    <message>
        <source>category only in codings with a single score</source>
        <translation>Kategorie nur in Kodierungen mit einem einzigen Wert</translation>
    </message>
    <message>
        <source>more than 50 raters; their pairs are not compared</source>
        <translation>mehr als 50 Rater; ihre Paare werden nicht verglichen</translation>
    </message>
    <message>
        <source>the ratio metric needs scores of 0 or more</source>
        <translation>die Verhältnis-Metrik braucht Werte von 0 oder mehr</translation>
    </message>
    <message>
        <source>every rater ties all codings</source>
        <translation>jeder Rater gibt allen Kodierungen denselben Rang</translation>
    </message>
    <message>
        <source>standard error 0</source>
        <translation>Standardfehler 0</translation>
    </message>
    <message>
        <source>no bootstrap replicates</source>
        <translation>keine Bootstrap-Stichproben</translation>
    </message>
    <message>
        <source>numbers out of range</source>
        <translation>Zahlen außerhalb des Wertebereichs</translation>
    </message>
    <message>
        <source>poor</source>
        <translation>schlecht</translation>
    </message>
    <message>
        <source>slight</source>
        <translation>leicht</translation>
    </message>
    <message>
        <source>fair</source>
        <translation>ausreichend</translation>
    </message>
    <message>
        <source>moderate</source>
        <translation>mittelmäßig</translation>
    </message>
    <message>
        <source>substantial</source>
        <translation>beachtlich</translation>
    </message>
    <message>
        <source>almost perfect</source>
        <translation>fast vollkommen</translation>
    </message>
    <message>
        <source>not reliable</source>
        <translation>nicht reliabel</translation>
    </message>
    <message>
        <source>tentative conclusions only</source>
        <translation>nur vorläufige Schlüsse</translation>
    </message>
    <message>
        <source>reliable</source>
        <translation>reliabel</translation>
    </message>
    <message>
        <source>Agreement on categories: raters k&apos; = </source>
        <translation>Übereinstimmung für Kategorien: Rater k&apos; = </translation>
    </message>
    <message>
        <source>, codings with a score n = </source>
        <translation>, Kodierungen mit Wert n = </translation>
    </message>
    <message>
        <source> of </source>
        <translation> von </translation>
    </message>
    <message>
        <source>, complete n&apos; = </source>
        <translation>, vollständig n&apos; = </translation>
    </message>
    <message>
        <source>; confidence level </source>
        <translation>; Konfidenzniveau </translation>
    </message>
    <message>
        <source>Every coding with a score (Gwet 2014): </source>
        <translation>Jede Kodierung mit einem Wert (Gwet 2014): </translation>
    </message>
    <message>
        <source> codings, </source>
        <translation> Kodierungen, </translation>
    </message>
    <message>
        <source> scores</source>
        <translation> Werte</translation>
    </message>
    <message>
        <source>For comparison, the complete codings only (listwise): </source>
        <translation>Zum Vergleich nur die vollständigen Kodierungen (listenweise): </translation>
    </message>
    <message>
        <source>Agreement not computed: </source>
        <translation>Übereinstimmung nicht berechnet: </translation>
    </message>
    <message>
        <source>Measure</source>
        <translation>Maß</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Wert</translation>
    </message>
    <message>
        <source>SE</source>
        <translation>SE</translation>
    </message>
    <message>
        <source>% CI lower</source>
        <translation>%-KI unten</translation>
    </message>
    <message>
        <source>% CI upper</source>
        <translation>%-KI oben</translation>
    </message>
    <message>
        <source>Interpretation</source>
        <translation>Interpretation</translation>
    </message>
    <message>
        <source>% CI from </source>
        <translation>%-KI von </translation>
    </message>
    <message>
        <source> to </source>
        <translation> bis </translation>
    </message>
    <message>
        <source>Percent agreement, all raters agree</source>
        <translation>Prozentuale Übereinstimmung, alle Rater einig</translation>
    </message>
    <message>
        <source>Percent agreement, pairs of raters</source>
        <translation>Prozentuale Übereinstimmung, Rater-Paare</translation>
    </message>
    <message>
        <source>Cohen&apos;s kappa, unweighted</source>
        <translation>Cohens Kappa, ungewichtet</translation>
    </message>
    <message>
        <source>Cohen&apos;s kappa, linear weights</source>
        <translation>Cohens Kappa, lineare Gewichte</translation>
    </message>
    <message>
        <source>Cohen&apos;s kappa, quadratic weights</source>
        <translation>Cohens Kappa, quadratische Gewichte</translation>
    </message>
    <message>
        <source>Fleiss&apos; kappa</source>
        <translation>Fleiss&apos; Kappa</translation>
    </message>
    <message>
        <source>Conger&apos;s kappa</source>
        <translation>Congers Kappa</translation>
    </message>
    <message>
        <source>Light&apos;s kappa</source>
        <translation>Lights Kappa</translation>
    </message>
    <message>
        <source>Brennan-Prediger</source>
        <translation>Brennan-Prediger</translation>
    </message>
    <message>
        <source>Krippendorff&apos;s alpha, nominal</source>
        <translation>Krippendorffs Alpha, nominal</translation>
    </message>
    <message>
        <source>Krippendorff&apos;s alpha, ordinal</source>
        <translation>Krippendorffs Alpha, ordinal</translation>
    </message>
    <message>
        <source>Krippendorff&apos;s alpha, interval</source>
        <translation>Krippendorffs Alpha, Intervall</translation>
    </message>
    <message>
        <source>Krippendorff&apos;s alpha, ratio</source>
        <translation>Krippendorffs Alpha, Verhältnis</translation>
    </message>
    <message>
        <source>Gwet&apos;s AC1</source>
        <translation>Gwets AC1</translation>
    </message>
    <message>
        <source>Gwet&apos;s AC2, linear weights</source>
        <translation>Gwets AC2, lineare Gewichte</translation>
    </message>
    <message>
        <source>Gwet&apos;s AC2, quadratic weights</source>
        <translation>Gwets AC2, quadratische Gewichte</translation>
    </message>
    <message>
        <source>Concordance</source>
        <translation>Konkordanz</translation>
    </message>
    <message>
        <source>W</source>
        <translation>W</translation>
    </message>
    <message>
        <source>Kendall&apos;s W, corrected for ties</source>
        <translation>Kendalls W, für Bindungen korrigiert</translation>
    </message>
    <message>
        <source>Category</source>
        <translation>Kategorie</translation>
    </message>
    <message>
        <source>Cohen&apos;s kappa by pair of raters</source>
        <translation>Cohens Kappa je Rater-Paar</translation>
    </message>
    <message>
        <source>Percent agreement by pair of raters</source>
        <translation>Prozentuale Übereinstimmung je Rater-Paar</translation>
    </message>
    <message>
        <source>Pairs of raters not compared: </source>
        <translation>Rater-Paare nicht verglichen: </translation>
    </message>
    <message>
        <source>Rater </source>
        <translation>Rater </translation>
    </message>
    <message>
        <source>All</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Kappas, Brennan-Prediger, AC1 and AC2 after Landis &amp; Koch (1977): below </source>
        <translation>Kappas, Brennan-Prediger, AC1 und AC2 nach Landis &amp; Koch (1977): unter </translation>
    </message>
    <message>
        <source> poor, up to </source>
        <translation> schlecht, bis </translation>
    </message>
    <message>
        <source> slight, up to </source>
        <translation> leicht, bis </translation>
    </message>
    <message>
        <source> fair, up to </source>
        <translation> ausreichend, bis </translation>
    </message>
    <message>
        <source> moderate, up to </source>
        <translation> mittelmäßig, bis </translation>
    </message>
    <message>
        <source> substantial, above almost perfect.</source>
        <translation> beachtlich, darüber fast vollkommen.</translation>
    </message>
    <message>
        <source>Krippendorff&apos;s alpha after Krippendorff&apos;s guidance: from </source>
        <translation>Krippendorffs Alpha nach Krippendorffs Empfehlung: ab </translation>
    </message>
    <message>
        <source> reliable, from </source>
        <translation> reliabel, ab </translation>
    </message>
    <message>
        <source> tentative conclusions only, below not reliable. Its interval and SE come from </source>
        <translation> nur vorläufige Schlüsse, darunter nicht reliabel. Intervall und SE stammen aus </translation>
    </message>
    <message>
        <source> bootstrap samples of the codings (bias-corrected and accelerated percentiles, Efron 1987; for the interval metric at Student&apos;s t on the jackknife&apos;s degrees of freedom) with the fixed seed </source>
        <translation> Bootstrap-Stichproben der Kodierungen (verzerrungskorrigierte und beschleunigte Perzentile, Efron 1987; beim Intervall-Alpha bei Students t auf den Freiheitsgraden des Jackknife) mit dem festen Startwert </translation>
    </message>
    <message>
        <source>.</source>
        <translation>.</translation>
    </message>
    <message>
        <source>The fixed linear and quadratic weights of Cohen&apos;s kappa and AC2 weigh categories by their ranks; Krippendorff&apos;s interval and ratio alphas take the values themselves.</source>
        <translation>Die festen linearen und quadratischen Gewichte von Cohens Kappa und AC2 gewichten die Kategorien nach ihren Rängen; Krippendorffs Intervall- und Verhältnis-Alpha nehmen die Werte selbst.</translation>
    </message>
    <message>
        <source>With scores missing, every measure but Krippendorff&apos;s alpha and Kendall&apos;s W follows Gwet (2014): agreement from the codings with 2 or more scores, chance agreement from all scores; Kendall&apos;s W uses the complete codings.</source>
        <translation>Bei fehlenden Werten folgt jedes Maß außer Krippendorffs Alpha und Kendalls W Gwet (2014): Übereinstimmung aus den Kodierungen mit 2 oder mehr Werten, zufällige Übereinstimmung aus allen Werten; Kendalls W verwendet die vollständigen Kodierungen.</translation>
    </message>
    <message>
        <source>The SEs are Gwet&apos;s (2014), Light&apos;s kappa&apos;s that of the mean of the pairs&apos; terms, Cohen&apos;s kappa&apos;s on a table without gaps that of Fleiss, Cohen &amp; Everitt (1969). z and p divide by the SE; for Fleiss&apos; kappa and its figures per category, and for Cohen&apos;s kappa without gaps, by the SE under chance agreement (Fleiss, Nee &amp; Landis 1979; Fleiss, Cohen &amp; Everitt 1969).</source>
        <translation>Die SE sind die nach Gwet (2014), der von Lights Kappa der des Mittels der Terme der Paare, der von Cohens Kappa ohne Lücken der nach Fleiss, Cohen &amp; Everitt (1969). z und p teilen durch den SE; bei Fleiss&apos; Kappa und seinen Werten je Kategorie sowie bei Cohens Kappa ohne Lücken durch den SE unter zufälliger Übereinstimmung (Fleiss, Nee &amp; Landis 1979; Fleiss, Cohen &amp; Everitt 1969).</translation>
    </message>
    <message>
        <source>The intervals of the kappas, Brennan-Prediger, AC1, AC2 and the percent agreement of pairs come from </source>
        <translation>Die Intervalle der Kappas, von Brennan-Prediger, AC1, AC2 und der prozentualen Übereinstimmung der Paare stammen aus </translation>
    </message>
    <message>
        <source> bootstrap samples of the codings with their gaps, listwise of the complete codings (bias-corrected and accelerated percentiles at Student&apos;s t on the jackknife&apos;s degrees of freedom) with the fixed seed </source>
        <translation> Bootstrap-Stichproben der Kodierungen mit ihren Lücken, listenweise der vollständigen Kodierungen (verzerrungskorrigierte und beschleunigte Perzentile bei Students t auf den Freiheitsgraden des Jackknife) mit dem festen Startwert </translation>
    </message>
    <message>
        <source>The intervals of the kappas, Brennan-Prediger, AC1, AC2 and the percent agreement of pairs are the estimate -/+ SE times the normal quantile (Cohen&apos;s kappa without gaps) or Student&apos;s t on n - 1 df (the others).</source>
        <translation>Die Intervalle der Kappas, von Brennan-Prediger, AC1, AC2 und der prozentualen Übereinstimmung der Paare sind Schätzwert -/+ SE mal Normalquantil (Cohens Kappa ohne Lücken) bzw. Students t auf n - 1 df (die übrigen).</translation>
    </message>
    <message>
        <source>The intervals of Conger&apos;s and Light&apos;s kappa are the estimate -/+ SE times Student&apos;s t on n - 1 df: the codings hold too many distinct rows of scores for a bootstrap of rows.</source>
        <translation>Die Intervalle von Congers und Lights Kappa sind Schätzwert -/+ SE mal Students t auf n - 1 df: Die Kodierungen haben zu viele verschiedene Zeilen von Werten für einen Bootstrap der Zeilen.</translation>
    </message>
    <message>
        <source>Listwise, the intervals of Conger&apos;s and Light&apos;s kappa are the estimate -/+ SE times Student&apos;s t on n - 1 df: the complete codings hold too many distinct rows of scores for a bootstrap of rows.</source>
        <translation>Listenweise sind die Intervalle von Congers und Lights Kappa Schätzwert -/+ SE mal Students t auf n - 1 df: Die vollständigen Kodierungen haben zu viele verschiedene Zeilen von Werten für einen Bootstrap der Zeilen.</translation>
    </message>
    <message>
        <source>Approximate: in simulations the intervals of the quadratic weighted AC2, of Light&apos;s kappa and of the interval alpha, and every interval with fewer than 50 codings, held their level in fewer than 93.5% of studies in some designs.</source>
        <translation>Näherungsweise: In Simulationen hielten die Intervalle des quadratisch gewichteten AC2, von Lights Kappa und des Intervall-Alphas sowie jedes Intervall bei weniger als 50 Kodierungen ihr Niveau in manchen Designs in weniger als 93,5 % der Studien.</translation>
    </message>
    <message>
        <source>Note: </source>
        <translation>Hinweis: </translation>
    </message>
    <message>
        <source> codings miss a score; Kendall&apos;s W and the listwise figures leave them out.</source>
        <translation> Kodierungen fehlt ein Wert; Kendalls W und die listenweisen Werte lassen sie weg.</translation>
    </message>
    <message>
        <source>Note: raters without any score left out: </source>
        <translation>Hinweis: Rater ohne jeden Wert weggelassen: </translation>
    </message>
    <message>
        <source>Counts per rater are listed for up to 50 raters; the table shows the totals.</source>
        <translation>Anzahlen je Rater werden für bis zu 50 Rater aufgeführt; die Tabelle zeigt die Summen.</translation>
    </message>
    <message>
        <source>identity</source>
        <translation>Identität</translation>
    </message>
    <message>
        <source>linear</source>
        <translation>linear</translation>
    </message>
    <message>
        <source>quadratic</source>
        <translation>quadratisch</translation>
    </message>
    <message>
        <source>ordinal</source>
        <translation>ordinal</translation>
    </message>
    <message>
        <source>radical</source>
        <translation>Wurzel</translation>
    </message>
    <message>
        <source>ratio</source>
        <translation>Verhältnis</translation>
    </message>
    <message>
        <source>circular</source>
        <translation>zirkulär</translation>
    </message>
    <message>
        <source>bipolar</source>
        <translation>bipolar</translation>
    </message>
    <message>
        <source>With the chosen weights: </source>
        <translation>Mit den gewählten Gewichten: </translation>
    </message>
    <message>
        <source> (Gwet 2014), distances by the categories&apos; values</source>
        <translation> (Gwet 2014), Abstände nach den Werten der Kategorien</translation>
    </message>
    <message>
        <source> (Gwet 2014), distances by the categories&apos; ranks</source>
        <translation> (Gwet 2014), Abstände nach den Rängen der Kategorien</translation>
    </message>
    <message>
        <source>Cohen&apos;s kappa</source>
        <translation>Cohens Kappa</translation>
    </message>
    <message>
        <source>Gwet&apos;s AC2</source>
        <translation>Gwets AC2</translation>
    </message>
    <message>
        <source>The figures with the chosen weights divide z by their own SE; Cohen&apos;s kappa without gaps by the SE under chance agreement (Fleiss, Cohen &amp; Everitt 1969).</source>
        <translation>Die Werte mit den gewählten Gewichten teilen z durch ihren eigenen SE; Cohens Kappa ohne Lücken durch den SE unter zufälliger Übereinstimmung (Fleiss, Cohen &amp; Everitt 1969).</translation>
    </message>
    <message>
        <source>With the chosen weights the interval of Conger&apos;s kappa is the estimate -/+ SE times Student&apos;s t on n - 1 df: a bootstrap of rows would weigh every pair of categories for every rater in every sample.</source>
        <translation>Mit den gewählten Gewichten ist das Intervall von Congers Kappa Schätzwert -/+ SE mal Students t auf n - 1 df: Ein Bootstrap der Zeilen müsste in jeder Stichprobe jedes Paar von Kategorien für jeden Rater gewichten.</translation>
    </message>
    <message>
        <source>Approximate: in simulations with ordinal weights the intervals of the weighted Fleiss&apos; and Conger&apos;s kappa held their level in as few as 92% of studies of 50 codings with five skewed categories; other weights were not simulated.</source>
        <translation>Näherungsweise: In Simulationen mit ordinalen Gewichten hielten die Intervalle des gewichteten Fleiss&apos; und Congers Kappa ihr Niveau in nur 92 % der Studien mit 50 Kodierungen und fünf schiefen Kategorien; andere Gewichte wurden nicht simuliert.</translation>
    </message>
    <message>
        <source>Finite population correction: the codings are a sample of N = </source>
        <translation>Endlichkeitskorrektur: Die Kodierungen sind eine Stichprobe aus N = </translation>
    </message>
    <message>
        <source> codings; every variance is times 1 - n/N = </source>
        <translation> Kodierungen; jede Varianz ist mal 1 - n/N = </translation>
    </message>
    <message>
        <source>, listwise </source>
        <translation>, listenweise </translation>
    </message>
    <message>
        <source>, the bootstrap bounds are drawn towards the estimate by its square root and the tests divide by the smaller SE (Gwet 2014). Kendall&apos;s W and the pairs of raters are as for an infinite population.</source>
        <translation>, die Bootstrap-Grenzen rücken um ihre Quadratwurzel zum Schätzwert und die Tests teilen durch den kleineren SE (Gwet 2014). Kendalls W und die Rater-Paare sind wie für eine unendliche Grundgesamtheit.</translation>
    </message>
    <message>
        <source>Benchmark, 95% (Gwet 2014)</source>
        <translation>Benchmark, 95% (Gwet 2014)</translation>
    </message>
    <message>
        <source>Benchmarking after Gwet (2014): the probability of each band from the estimate and its SE (normal, truncated to -1 to 1); the band taken is the highest whose probability from the top band down reaches 95%.</source>
        <translation>Benchmarking nach Gwet (2014): die Wahrscheinlichkeit jedes Bereichs aus Schätzwert und SE (normalverteilt, auf -1 bis 1 gestutzt); genommen wird der höchste Bereich, bei dem die Wahrscheinlichkeit vom obersten Bereich abwärts 95 % erreicht.</translation>
    </message>
    <message>
        <source>Landis &amp; Koch (1977)</source>
        <translation>Landis &amp; Koch (1977)</translation>
    </message>
    <message>
        <source>Fleiss (1981)</source>
        <translation>Fleiss (1981)</translation>
    </message>
    <message>
        <source>Altman (1991)</source>
        <translation>Altman (1991)</translation>
    </message>
    <message>
        <source>excellent</source>
        <translation>ausgezeichnet</translation>
    </message>
    <message>
        <source>intermediate to good</source>
        <translation>mittel bis gut</translation>
    </message>
    <message>
        <source>very good</source>
        <translation>sehr gut</translation>
    </message>
    <message>
        <source>good</source>
        <translation>gut</translation>
    </message>
    <message>
        <source>95% band</source>
        <translation>95%-Bereich</translation>
    </message>
</context>
<context>
    <name>AgreementMethods</name>
    <message>
        <source>Percent agreement</source>
        <translation>Die prozentuale Übereinstimmung</translation>
    </message>
    <message>
        <source>Percent agreement of pairs</source>
        <translation>Die prozentuale Übereinstimmung der Paare</translation>
    </message>
    <message>
        <source>Cohen&apos;s kappa</source>
        <translation>Cohens Kappa</translation>
    </message>
    <message>
        <source>Cohen&apos;s weighted kappa</source>
        <translation>Cohens gewichtetes Kappa</translation>
    </message>
    <message>
        <source>Fleiss&apos; kappa</source>
        <translation>Fleiss&apos; Kappa</translation>
    </message>
    <message>
        <source>Conger&apos;s kappa</source>
        <translation>Congers Kappa</translation>
    </message>
    <message>
        <source>Light&apos;s kappa</source>
        <translation>Lights Kappa</translation>
    </message>
    <message>
        <source>The Brennan-Prediger coefficient</source>
        <translation>Der Koeffizient von Brennan und Prediger</translation>
    </message>
    <message>
        <source>Gwet&apos;s AC1</source>
        <translation>Gwets AC1</translation>
    </message>
    <message>
        <source>Gwet&apos;s AC2</source>
        <translation>Gwets AC2</translation>
    </message>
    <message>
        <source>Krippendorff&apos;s alpha</source>
        <translation>Krippendorffs Alpha</translation>
    </message>
    <message>
        <source>Kendall&apos;s W</source>
        <translation>Kendalls W</translation>
    </message>
    <message>
        <source>Landis and Koch (1977)</source>
        <translation>Landis und Koch (1977)</translation>
    </message>
    <message>
        <source>Fleiss (1981)</source>
        <translation>Fleiss (1981)</translation>
    </message>
    <message>
        <source>Altman (1991)</source>
        <translation>Altman (1991)</translation>
    </message>
    <message>
        <source>%1%</source>
        <translation>%1 %</translation>
    </message>
    <message>
        <source>%1 percentage points</source>
        <translation>%1 Prozentpunkte</translation>
    </message>
    <message>
        <source>Agreement was assessed with %1, computed with Raterix %2 %3 %4 %5.</source>
        <translation>Die Übereinstimmung wurde mit %1 bestimmt, berechnet mit Raterix %2 %3, %4 %5.</translation>
    </message>
    <message>
        <source>for 1 coding</source>
        <translation>für 1 Kodierung</translation>
    </message>
    <message>
        <source>for %1 codings</source>
        <translation>für %1 Kodierungen</translation>
    </message>
    <message>
        <source>rated by 1 rater</source>
        <translation>bewertet von 1 Rater</translation>
    </message>
    <message>
        <source>rated by %1 raters</source>
        <translation>bewertet von %1 Ratern</translation>
    </message>
    <message>
        <source>into 1 category</source>
        <translation>in 1 Kategorie</translation>
    </message>
    <message>
        <source>into %1 categories</source>
        <translation>in %1 Kategorien</translation>
    </message>
    <message>
        <source>Pairs of categories were weighted after Gwet (2014): %1 weights by the categories&apos; values.</source>
        <translation>Die Paare von Kategorien wurden nach Gwet (2014) gewichtet: Gewichte %1, nach den Werten der Kategorien.</translation>
    </message>
    <message>
        <source>Pairs of categories were weighted after Gwet (2014): %1 weights by the categories&apos; ranks.</source>
        <translation>Die Paare von Kategorien wurden nach Gwet (2014) gewichtet: Gewichte %1, nach den Rängen der Kategorien.</translation>
    </message>
    <message>
        <source>Of the %1 codings, 1 without any score was left out.</source>
        <translation>Von den %1 Kodierungen wurde 1 ohne jeden Wert ausgeschlossen.</translation>
    </message>
    <message>
        <source>Of the %1 codings, %2 without any score were left out.</source>
        <translation>Von den %1 Kodierungen wurden %2 ohne jeden Wert ausgeschlossen.</translation>
    </message>
    <message>
        <source>Rater %1 gave no score and was left out.</source>
        <translation>Rater %1 hat keinen Wert vergeben und wurde ausgeschlossen.</translation>
    </message>
    <message>
        <source>Raters %1 gave no scores and were left out.</source>
        <translation>Die Rater %1 haben keine Werte vergeben und wurden ausgeschlossen.</translation>
    </message>
    <message>
        <source>At least one score was missing for %1 of the %2 codings; Kendall&apos;s W used the %3 complete codings.</source>
        <translation>Bei %1 der %2 Kodierungen fehlte mindestens ein Wert; Kendalls W verwendete die %3 vollständigen Kodierungen.</translation>
    </message>
    <message>
        <source>At least one score was missing for %1 of the %2 codings; Krippendorff&apos;s alpha takes every coding with two or more scores: %3 codings with %4 scores.</source>
        <translation>Bei %1 der %2 Kodierungen fehlte mindestens ein Wert; Krippendorffs Alpha nimmt jede Kodierung mit zwei oder mehr Werten: %3 Kodierungen mit %4 Werten.</translation>
    </message>
    <message>
        <source>At least one score was missing for %1 of the %2 codings; following Gwet (2014), agreement was taken from the %3 codings with two or more scores.</source>
        <translation>Bei %1 der %2 Kodierungen fehlte mindestens ein Wert; nach Gwet (2014) stammte die Übereinstimmung aus den %3 Kodierungen mit zwei oder mehr Werten.</translation>
    </message>
    <message>
        <source>At least one score was missing for %1 of the %2 codings; following Gwet (2014), agreement was taken from the %3 codings with two or more scores and chance agreement from all %4 scores.</source>
        <translation>Bei %1 der %2 Kodierungen fehlte mindestens ein Wert; nach Gwet (2014) stammte die Übereinstimmung aus den %3 Kodierungen mit zwei oder mehr Werten, die zufällige Übereinstimmung aus allen %4 Werten.</translation>
    </message>
    <message>
        <source>Standard errors and intervals include the finite population correction for a sample of %1 from %2 codings (Gwet, 2014).</source>
        <translation>Standardfehler und Intervalle enthalten die Endlichkeitskorrektur für eine Stichprobe von %1 aus %2 Kodierungen (Gwet, 2014).</translation>
    </message>
    <message>
        <source>%1 was %2.</source>
        <translation>%1 betrug %2.</translation>
    </message>
    <message>
        <source>%1% CI [%2]</source>
        <translation>%1%-KI [%2]</translation>
    </message>
    <message>
        <source>Gwet&apos;s (2014) benchmarking was not possible: %1.</source>
        <translation>Gwets (2014) Benchmarking war nicht möglich: %1.</translation>
    </message>
    <message>
        <source>By Gwet&apos;s (2014) benchmarking, which takes the highest band whose cumulative probability reaches %1%, agreement was %2 (%3 to %4) on the scale of %5.</source>
        <translation>Nach Gwets (2014) Benchmarking, das den höchsten Bereich nimmt, dessen kumulierte Wahrscheinlichkeit %1 % erreicht, war die Übereinstimmung auf der Skala von %5 %2 (%3 bis %4).</translation>
    </message>
    <message>
        <source>%1 could not be computed: %2.</source>
        <translation>%1 konnte nicht berechnet werden: %2.</translation>
    </message>
    <message>
        <source>Agreement could not be assessed with %1: %2.</source>
        <translation>Die Übereinstimmung konnte nicht mit %1 bestimmt werden: %2.</translation>
    </message>
</context>
<context>
    <name>AgreementMethods (after with)</name>
    <message>
        <source>the percent agreement of all raters</source>
        <translation>der prozentualen Übereinstimmung aller Rater</translation>
    </message>
    <message>
        <source>the percent agreement of pairs of raters (Gwet, 2014)</source>
        <translation>der prozentualen Übereinstimmung der Rater-Paare (Gwet, 2014)</translation>
    </message>
    <message>
        <source>Cohen&apos;s kappa (Cohen, 1960)</source>
        <translation>Cohens Kappa (Cohen, 1960)</translation>
    </message>
    <message>
        <source>Cohen&apos;s weighted kappa (Cohen, 1968)</source>
        <translation>Cohens gewichtetem Kappa (Cohen, 1968)</translation>
    </message>
    <message>
        <source>Fleiss&apos; kappa (Fleiss, 1971)</source>
        <translation>Fleiss&apos; Kappa (Fleiss, 1971)</translation>
    </message>
    <message>
        <source>Conger&apos;s kappa (Conger, 1980)</source>
        <translation>Congers Kappa (Conger, 1980)</translation>
    </message>
    <message>
        <source>Light&apos;s kappa (Light, 1971)</source>
        <translation>Lights Kappa (Light, 1971)</translation>
    </message>
    <message>
        <source>Brennan and Prediger&apos;s coefficient (Brennan &amp; Prediger, 1981)</source>
        <translation>dem Koeffizienten von Brennan und Prediger (Brennan &amp; Prediger, 1981)</translation>
    </message>
    <message>
        <source>Gwet&apos;s AC1 (Gwet, 2008)</source>
        <translation>Gwets AC1 (Gwet, 2008)</translation>
    </message>
    <message>
        <source>Gwet&apos;s AC2 (Gwet, 2014)</source>
        <translation>Gwets AC2 (Gwet, 2014)</translation>
    </message>
    <message>
        <source>Krippendorff&apos;s alpha for nominal data (Krippendorff, 2004)</source>
        <translation>Krippendorffs Alpha für nominale Daten (Krippendorff, 2004)</translation>
    </message>
    <message>
        <source>Krippendorff&apos;s alpha for ordinal data (Krippendorff, 2004)</source>
        <translation>Krippendorffs Alpha für ordinale Daten (Krippendorff, 2004)</translation>
    </message>
    <message>
        <source>Krippendorff&apos;s alpha for interval data (Krippendorff, 2004)</source>
        <translation>Krippendorffs Alpha für intervallskalierte Daten (Krippendorff, 2004)</translation>
    </message>
    <message>
        <source>Krippendorff&apos;s alpha for ratio data (Krippendorff, 2004)</source>
        <translation>Krippendorffs Alpha für verhältnisskalierte Daten (Krippendorff, 2004)</translation>
    </message>
    <message>
        <source>Kendall&apos;s coefficient of concordance W (Kendall &amp; Babington Smith, 1939)</source>
        <translation>Kendalls Konkordanzkoeffizienten W (Kendall &amp; Babington Smith, 1939)</translation>
    </message>
</context>
<context>
    <name>AgreementOutput</name>
    <message>
        <source>&apos;--population %1&apos; is smaller than the %2 codings with a score</source>
        <translation>&apos;--population %1&apos; ist kleiner als die %2 Kodierungen mit einem Wert</translation>
    </message>
</context>
<context>
    <name>ApaTable</name>
    <message>
        <source>Table 1</source>
        <translation>Tabelle 1</translation>
    </message>
    <message>
        <source>Intraclass Correlation Coefficients</source>
        <translation>Intraklassenkorrelationen</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>Einheit</translation>
    </message>
    <message>
        <source>ICC</source>
        <translation>ICC</translation>
    </message>
    <message>
        <source>% CI</source>
        <translation>%-KI</translation>
    </message>
    <message>
        <source>F</source>
        <translation>F</translation>
    </message>
    <message>
        <source>df</source>
        <translation>df</translation>
    </message>
    <message>
        <source>p</source>
        <translation>p</translation>
    </message>
    <message>
        <source>absolute agreement</source>
        <translation>absolute Übereinstimmung</translation>
    </message>
    <message>
        <source>consistency</source>
        <translation>Konsistenz</translation>
    </message>
    <message>
        <source>single rater</source>
        <translation>einzelner Rater</translation>
    </message>
    <message>
        <source>mean of raters</source>
        <translation>Mittelwert der Rater</translation>
    </message>
    <message>
        <source>one-way</source>
        <translation>einfaktoriell</translation>
    </message>
    <message>
        <source>Note. ICC = intraclass correlation coefficient (McGraw &amp; Wong, 1996); CI = confidence interval. The chosen form is in bold.</source>
        <translation>Anmerkung. ICC = Intraklassenkorrelationskoeffizient (McGraw &amp; Wong, 1996); KI = Konfidenzintervall. Die gewählte Form ist fett gesetzt.</translation>
    </message>
</context>
<context>
    <name>CliInput</name>
    <message>
        <source>cannot read standard input</source>
        <translation>kann die Standardeingabe nicht lesen</translation>
    </message>
    <message>
        <source>cannot read &apos;%1&apos;</source>
        <translation>kann &apos;%1&apos; nicht lesen</translation>
    </message>
    <message>
        <source>larger than %1 MB, the most raterix-cli reads</source>
        <translation>größer als %1 MB, mehr als raterix-cli liest</translation>
    </message>
    <message>
        <source>the file changed while it was read</source>
        <translation>die Datei hat sich beim Lesen geändert</translation>
    </message>
</context>
<context>
    <name>CliMain</name>
    <message>
        <source>cannot write the output: %1</source>
        <translation>kann die Ausgabe nicht schreiben: %1</translation>
    </message>
</context>
<context>
    <name>CliOptions</name>
    <message>
        <source> or </source>
        <translation> oder </translation>
    </message>
    <message>
        <source>invalid value %1 for %2 (expected %3)</source>
        <translation>ungültiger Wert %1 für %2 (erwartet: %3)</translation>
    </message>
    <message>
        <source>&apos;--agreement gwetAC2&apos; needs &apos;--weights&apos; (or gwetAC2.linear, gwetAC2.quadratic)</source>
        <translation>&apos;--agreement gwetAC2&apos; braucht &apos;--weights&apos; (oder gwetAC2.linear, gwetAC2.quadratic)</translation>
    </message>
    <message>
        <source>&apos;--agreement&apos; needs &apos;--format&apos; methods, summary, csv, tsv or jsonl</source>
        <translation>&apos;--agreement&apos; braucht &apos;--format&apos; methods, summary, csv, tsv oder jsonl</translation>
    </message>
    <message>
        <source>&apos;--weights-by&apos; needs &apos;--weights&apos;</source>
        <translation>&apos;--weights-by&apos; braucht &apos;--weights&apos;</translation>
    </message>
    <message>
        <source>value or rank</source>
        <translation>value oder rank</translation>
    </message>
    <message>
        <source>a whole number of codings from 1</source>
        <translation>eine ganze Zahl von Kodierungen ab 1</translation>
    </message>
</context>
<context>
    <name>CliOutput</name>
    <message>
        <source>read the scores with &apos;%1&apos; as the decimal separator</source>
        <translation>Werte mit &apos;%1&apos; als Dezimaltrennzeichen gelesen</translation>
    </message>
    <message>
        <source>not enough memory to read and compute this table</source>
        <translation>nicht genug Speicher, um diese Tabelle zu lesen und zu berechnen</translation>
    </message>
    <message>
        <source>%1: holds items, which give one row each: use &apos;--format&apos; summary, csv, tsv or jsonl without &apos;--save&apos;</source>
        <translation>%1: enthält Items, die je eine Zeile ergeben: verwenden Sie &apos;--format&apos; summary, csv, tsv oder jsonl ohne &apos;--save&apos;</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Computes the intraclass correlation (ICC) of the scores that several raters gave.</source>
        <translation>Berechnet die Intraklassen-Korrelation (ICC) der Bewertungen mehrerer Rater.</translation>
    </message>
    <message>
        <source>Table to open at start: a CSV, TSV, text, XLSX or ODS file.</source>
        <translation>Tabelle, die beim Start geöffnet wird: eine CSV-, TSV-, Text-, XLSX- oder ODS-Datei.</translation>
    </message>
    <message>
        <source>Only one FILE can be opened.</source>
        <translation>Es kann nur eine Datei geöffnet werden.</translation>
    </message>
</context>
<context>
    <name>DelimitedReader</name>
    <message>
        <source>a quoted field is not closed</source>
        <translation>ein Feld in Anführungszeichen wird nicht geschlossen</translation>
    </message>
    <message>
        <source>the file holds more than %1 cells</source>
        <translation>die Datei enthält mehr als %1 Zellen</translation>
    </message>
</context>
<context>
    <name>EngineMessage</name>
    <message>
        <source>The ICC cannot be computed for this table: the scores are so large that their sums of squares exceed the range of floating-point numbers.</source>
        <translation>Der ICC ist für diese Tabelle nicht berechenbar: Die Werte sind so groß, dass ihre Quadratsummen den Bereich der Gleitkommazahlen überschreiten.</translation>
    </message>
    <message>
        <source>The ICC is undefined for this table: missing scores make the error variance negative, so the denominator of the not-adjusted ICC is zero.</source>
        <translation>Der ICC ist für diese Tabelle nicht definiert: Fehlende Werte machen die Fehlervarianz negativ, der Nenner des nicht adjustierten ICC ist null.</translation>
    </message>
    <message>
        <source>The ICC is undefined for this table: missing scores make the error variance negative, so the denominator of the adjusted ICC is zero.</source>
        <translation>Der ICC ist für diese Tabelle nicht definiert: Fehlende Werte machen die Fehlervarianz negativ, der Nenner des adjustierten ICC ist null.</translation>
    </message>
    <message>
        <source>The average-measure ICC is undefined for this table: the single-measure ICC equals -1/(raters - 1), so the denominator (raters - 1) x ICC + 1 is zero.</source>
        <translation>Der ICC für Mittelwerte ist für diese Tabelle nicht definiert: Der ICC für Einzelwerte ist -1/(Rater - 1), der Nenner (Rater - 1) x ICC + 1 ist null.</translation>
    </message>
    <message>
        <source>The ICC is undefined for this table: its value exceeds the range of floating-point numbers.</source>
        <translation>Der ICC ist für diese Tabelle nicht definiert: Sein Wert überschreitet den Bereich der Gleitkommazahlen.</translation>
    </message>
    <message>
        <source>The pasted text has more lines or fields than a table can hold.</source>
        <translation>Der eingefügte Text hat mehr Zeilen oder Felder, als eine Tabelle fassen kann.</translation>
    </message>
</context>
<context>
    <name>FileInput</name>
    <message>
        <source>the UTF-16 text is not valid</source>
        <translation>der UTF-16-Text ist ungültig</translation>
    </message>
    <message>
        <source>changed while it was read</source>
        <translation>hat sich beim Lesen geändert</translation>
    </message>
    <message>
        <source>cannot be read (%1)</source>
        <translation>kann nicht gelesen werden (%1)</translation>
    </message>
    <message>
        <source>is larger than %1 MB and is not read</source>
        <translation>ist größer als %1 MB und wird nicht gelesen</translation>
    </message>
</context>
<context>
    <name>ForestPlotText</name>
    <message>
        <source>REML, %1 scores present</source>
        <translation>REML, %1 vorhandene Werte</translation>
    </message>
    <message>
        <source>listwise</source>
        <translation>listenweise</translation>
    </message>
    <message>
        <source>listwise, %1 complete coding</source>
        <translation>listenweise, %1 vollständige Kodierung</translation>
    </message>
    <message>
        <source>listwise, %1 complete codings</source>
        <translation>listenweise, %1 vollständige Kodierungen</translation>
    </message>
</context>
<context>
    <name>FormGuideDlg</name>
    <message>
        <source>1. Did the same raters score every coding?</source>
        <translation>1. Haben dieselben Rater jede Kodierung bewertet?</translation>
    </message>
    <message>
        <source>Yes, the same raters</source>
        <translation>Ja, dieselben Rater</translation>
    </message>
    <message>
        <source>No, different raters for different codings</source>
        <translation>Nein, verschiedene Rater für verschiedene Kodierungen</translation>
    </message>
    <message>
        <source>2. Are the raters a random sample, or the only raters of interest?</source>
        <translation>2. Sind die Rater eine Zufallsstichprobe oder die einzigen Rater von Interesse?</translation>
    </message>
    <message>
        <source>A random sample: results should hold for other raters</source>
        <translation>Zufallsstichprobe: Ergebnisse sollen für andere Rater gelten</translation>
    </message>
    <message>
        <source>The only raters of interest</source>
        <translation>Die einzigen Rater von Interesse</translation>
    </message>
    <message>
        <source>3. Will one rating be used, or the mean of k ratings?</source>
        <translation>3. Wird eine Bewertung verwendet oder der Mittelwert von k Bewertungen?</translation>
    </message>
    <message>
        <source>The mean of k ratings</source>
        <translation>Der Mittelwert von k Bewertungen</translation>
    </message>
    <message>
        <source>One rating</source>
        <translation>Eine Bewertung</translation>
    </message>
    <message>
        <source>4. Must the raters agree absolutely, or only be consistent?</source>
        <translation>4. Müssen die Rater absolut übereinstimmen oder nur konsistent sein?</translation>
    </message>
    <message>
        <source>Absolute agreement</source>
        <translation>Absolute Übereinstimmung</translation>
    </message>
    <message>
        <source>Consistency (a constant offset between raters does not matter)</source>
        <translation>Konsistenz (ein konstanter Abstand zwischen Ratern zählt nicht)</translation>
    </message>
    <message>
        <source>Which ICC? (after Koo and Li 2016)</source>
        <translation>Welcher ICC? (nach Koo und Li 2016)</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Form: &lt;b&gt;%1&lt;/b&gt; – %2</source>
        <translation>Form: &lt;b&gt;%1&lt;/b&gt; – %2</translation>
    </message>
    <message>
        <source>one-way random effects</source>
        <translation>einfaktoriell, zufällige Effekte</translation>
    </message>
    <message>
        <source>two-way random effects</source>
        <translation>zweifaktoriell, zufällige Effekte</translation>
    </message>
    <message>
        <source>two-way mixed effects</source>
        <translation>zweifaktoriell, gemischt</translation>
    </message>
    <message>
        <source>consistency</source>
        <translation>Konsistenz</translation>
    </message>
    <message>
        <source>absolute agreement</source>
        <translation>absolute Übereinstimmung</translation>
    </message>
    <message>
        <source>mean of k raters</source>
        <translation>Mittelwert von k Ratern</translation>
    </message>
    <message>
        <source>single rater</source>
        <translation>einzelner Rater</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>ICCDetails</name>
    <message>
        <source>undefined</source>
        <translation>nicht definiert</translation>
    </message>
    <message>
        <source>poor</source>
        <translation>schlecht</translation>
    </message>
    <message>
        <source>moderate</source>
        <translation>mäßig</translation>
    </message>
    <message>
        <source>good</source>
        <translation>gut</translation>
    </message>
    <message>
        <source>excellent</source>
        <translation>ausgezeichnet</translation>
    </message>
    <message>
        <source>fewer than 2 raters with scores</source>
        <translation>weniger als 2 Rater mit Werten</translation>
    </message>
    <message>
        <source>fewer than 2 complete codings</source>
        <translation>weniger als 2 vollständige Kodierungen</translation>
    </message>
    <message>
        <source>all scores are equal</source>
        <translation>alle Werte sind gleich</translation>
    </message>
    <message>
        <source>no variance between codings (MSC = 0)</source>
        <translation>keine Varianz zwischen den Kodierungen (MSC = 0)</translation>
    </message>
    <message>
        <source>no error variance (MSE = 0)</source>
        <translation>keine Fehlervarianz (MSE = 0)</translation>
    </message>
    <message>
        <source>no variance within codings (MSW = 0)</source>
        <translation>keine Varianz innerhalb der Kodierungen (MSW = 0)</translation>
    </message>
    <message>
        <source>division by 0</source>
        <translation>Division durch 0</translation>
    </message>
    <message>
        <source>numbers out of range</source>
        <translation>Zahlen außerhalb des Wertebereichs</translation>
    </message>
    <message>
        <source>F quantile not computable</source>
        <translation>F-Quantil nicht berechenbar</translation>
    </message>
    <message>
        <source>ICC not above 0</source>
        <translation>ICC nicht größer als 0</translation>
    </message>
    <message>
        <source>every coding has only one score</source>
        <translation>jede Kodierung hat nur einen Wert</translation>
    </message>
    <message>
        <source>fewer than 2 codings have two scores</source>
        <translation>weniger als 2 Kodierungen mit zwei Werten</translation>
    </message>
    <message>
        <source>too many raters and codings for the estimation</source>
        <translation>zu viele Rater und Kodierungen für die Schätzung</translation>
    </message>
    <message>
        <source>the estimation did not converge</source>
        <translation>die Schätzung konvergierte nicht</translation>
    </message>
    <message>
        <source>the table holds no scores</source>
        <translation>die Tabelle enthält keine Werte</translation>
    </message>
    <message>
        <source>Complete data: raters k&apos; = </source>
        <translation>Vollständige Daten: Rater k&apos; = </translation>
    </message>
    <message>
        <source>, codings n&apos; = </source>
        <translation>, Kodierungen n&apos; = </translation>
    </message>
    <message>
        <source>; confidence level </source>
        <translation>; Konfidenzniveau </translation>
    </message>
    <message>
        <source>Analysis of variance: </source>
        <translation>Varianzanalyse: </translation>
    </message>
    <message>
        <source>Source</source>
        <translation>Quelle</translation>
    </message>
    <message>
        <source>SS</source>
        <translation>QS</translation>
    </message>
    <message>
        <source>df</source>
        <translation>df</translation>
    </message>
    <message>
        <source>MS</source>
        <translation>MQ</translation>
    </message>
    <message>
        <source>F</source>
        <translation>F</translation>
    </message>
    <message>
        <source>p</source>
        <translation>p</translation>
    </message>
    <message>
        <source>Codings</source>
        <translation>Kodierungen</translation>
    </message>
    <message>
        <source>Raters (rater bias)</source>
        <translation>Rater (Rater-Bias)</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Within codings (one-way)</source>
        <translation>Innerhalb der Kodierungen (einfaktoriell)</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Modell</translation>
    </message>
    <message>
        <source>ICC</source>
        <translation>ICC</translation>
    </message>
    <message>
        <source>% CI lower</source>
        <translation>%-KI unten</translation>
    </message>
    <message>
        <source>% CI upper</source>
        <translation>%-KI oben</translation>
    </message>
    <message>
        <source>Interpretation</source>
        <translation>Interpretation</translation>
    </message>
    <message>
        <source>Interval of the agreement forms: modified large-sample (Cappelleri &amp; Ting 2003); for comparison:</source>
        <translation>Intervall der Übereinstimmungsformen: modifiziertes Large-Sample-Verfahren (Cappelleri &amp; Ting 2003); zum Vergleich:</translation>
    </message>
    <message>
        <source>McGraw &amp; Wong interval</source>
        <translation>Intervall nach McGraw &amp; Wong</translation>
    </message>
    <message>
        <source>one-way, single</source>
        <translation>einfaktoriell, einzeln</translation>
    </message>
    <message>
        <source>one-way, average</source>
        <translation>einfaktoriell, Mittelwert</translation>
    </message>
    <message>
        <source>absolute agreement, single</source>
        <translation>absolute Übereinstimmung, einzeln</translation>
    </message>
    <message>
        <source>absolute agreement, average</source>
        <translation>absolute Übereinstimmung, Mittelwert</translation>
    </message>
    <message>
        <source>consistency, single</source>
        <translation>Konsistenz, einzeln</translation>
    </message>
    <message>
        <source>consistency, average</source>
        <translation>Konsistenz, Mittelwert</translation>
    </message>
    <message>
        <source>Raters needed (the smallest whole number that reaches a reliability of </source>
        <translation>Benötigte Rater (kleinste ganze Zahl, die eine Reliabilität von </translation>
    </message>
    <message>
        <source>)</source>
        <translation> erreicht)</translation>
    </message>
    <message>
        <source>from the ICC</source>
        <translation>aus dem ICC</translation>
    </message>
    <message>
        <source>from the lower bound</source>
        <translation>aus der unteren Grenze</translation>
    </message>
    <message>
        <source>Interpretation after Koo &amp; Li (2016): below </source>
        <translation>Interpretation nach Koo &amp; Li (2016): unter </translation>
    </message>
    <message>
        <source> poor, from </source>
        <translation> schlecht, ab </translation>
    </message>
    <message>
        <source> moderate, from </source>
        <translation> mäßig, ab </translation>
    </message>
    <message>
        <source> good, from </source>
        <translation> gut, ab </translation>
    </message>
    <message>
        <source> excellent</source>
        <translation> ausgezeichnet</translation>
    </message>
    <message>
        <source>% CI from </source>
        <translation>%-KI von </translation>
    </message>
    <message>
        <source> to </source>
        <translation> bis </translation>
    </message>
    <message>
        <source>Note: </source>
        <translation>Hinweis: </translation>
    </message>
    <message>
        <source> of </source>
        <translation> von </translation>
    </message>
    <message>
        <source> codings left out because of a missing score.</source>
        <translation> Kodierungen wegen eines fehlenden Werts weggelassen.</translation>
    </message>
    <message>
        <source>Note: raters without any score left out: </source>
        <translation>Hinweis: Rater ohne jeden Wert weggelassen: </translation>
    </message>
    <message>
        <source>. The ICC report sets them aside as well.</source>
        <translation>. Auch der ICC-Bericht lässt sie aus.</translation>
    </message>
    <message>
        <source>REML estimation from all </source>
        <translation>REML-Schätzung aus allen </translation>
    </message>
    <message>
        <source> scores (</source>
        <translation> Werten (</translation>
    </message>
    <message>
        <source> missing): raters k&apos; = </source>
        <translation> fehlen): Rater k&apos; = </translation>
    </message>
    <message>
        <source>Variance component</source>
        <translation>Varianzkomponente</translation>
    </message>
    <message>
        <source>Variance</source>
        <translation>Varianz</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Anteil</translation>
    </message>
    <message>
        <source>Raters</source>
        <translation>Rater</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Gesamt</translation>
    </message>
    <message>
        <source>Approximate: F tests and confidence intervals use the mean squares the variance components imply (MSC = k&apos; x codings + error, MSR = n&apos; x raters + error, MSE = error).</source>
        <translation>Näherungsweise: F-Tests und Konfidenzintervalle verwenden die mittleren Quadrate, die aus den Varianzkomponenten folgen (MQC = k&apos; x Kodierungen + Fehler, MQR = n&apos; x Rater + Fehler, MQE = Fehler).</translation>
    </message>
    <message>
        <source>Note: set aside without any score: </source>
        <translation>Hinweis: ohne jeden Wert ausgelassen: </translation>
    </message>
    <message>
        <source>codings </source>
        <translation>Kodierungen </translation>
    </message>
    <message>
        <source>raters </source>
        <translation>Rater </translation>
    </message>
    <message>
        <source>For comparison, the listwise analysis of variance (complete codings only):</source>
        <translation>Zum Vergleich die listenweise Varianzanalyse (nur vollständige Kodierungen):</translation>
    </message>
    <message>
        <source>Variance components: </source>
        <translation>Varianzkomponenten: </translation>
    </message>
    <message>
        <source>% CI </source>
        <translation>%-KI </translation>
    </message>
</context>
<context>
    <name>ICCMethods</name>
    <message>
        <source>Inter-rater reliability was assessed with a </source>
        <translation>Die Interrater-Reliabilität wurde mit einer Intraklassenkorrelation bestimmt (</translation>
    </message>
    <message>
        <source>one-way random-effects</source>
        <translation>einfaktorielles Modell mit zufälligen Effekten</translation>
    </message>
    <message>
        <source>two-way random-effects</source>
        <translation>zweifaktorielles Modell mit zufälligen Effekten</translation>
    </message>
    <message>
        <source>two-way mixed-effects</source>
        <translation>zweifaktorielles gemischtes Modell</translation>
    </message>
    <message>
        <source>absolute-agreement</source>
        <translation>absolute Übereinstimmung</translation>
    </message>
    <message>
        <source>consistency</source>
        <translation>Konsistenz</translation>
    </message>
    <message>
        <source>single-rater</source>
        <translation>Einzelmessung</translation>
    </message>
    <message>
        <source>average-measures</source>
        <translation>Mittelwert der Rater</translation>
    </message>
    <message>
        <source> intraclass correlation, </source>
        <translation>), </translation>
    </message>
    <message>
        <source>% CI </source>
        <translation>%-KI </translation>
    </message>
    <message>
        <source>, indicating </source>
        <translation>; das spricht für eine </translation>
    </message>
    <message>
        <source> to </source>
        <translation> bis </translation>
    </message>
    <message>
        <source> is undefined: </source>
        <translation> ist nicht definiert: </translation>
    </message>
    <message>
        <source>Of </source>
        <translation>Von </translation>
    </message>
    <message>
        <source> codings, </source>
        <translation> Kodierungen wurden </translation>
    </message>
    <message>
        <source> with a missing score were set aside (listwise deletion).</source>
        <translation> mit einem fehlenden Wert ausgeschlossen (listenweiser Fallausschluss).</translation>
    </message>
    <message>
        <source> codings, 1 with a missing score was set aside (listwise deletion).</source>
        <translation> Kodierungen wurde 1 mit einem fehlenden Wert ausgeschlossen (listenweiser Fallausschluss).</translation>
    </message>
    <message>
        <source>Rater </source>
        <translation>Rater </translation>
    </message>
    <message>
        <source> gave no score and was left out.</source>
        <translation> hat keinen Wert vergeben und wurde ausgeschlossen.</translation>
    </message>
    <message>
        <source>Raters </source>
        <translation>Die Rater </translation>
    </message>
    <message>
        <source> gave no scores and were left out.</source>
        <translation> haben keine Werte vergeben und wurden ausgeschlossen.</translation>
    </message>
    <message>
        <source> without any score were set aside.</source>
        <translation> ohne jeden Wert ausgeschlossen.</translation>
    </message>
    <message>
        <source>Variance components were estimated by restricted maximum likelihood (REML) from the </source>
        <translation>Die Varianzkomponenten wurden mit Restricted Maximum Likelihood (REML) aus den </translation>
    </message>
    <message>
        <source> scores present; </source>
        <translation> vorhandenen Werten geschätzt; </translation>
    </message>
    <message>
        <source> scores were missing.</source>
        <translation> Werte fehlten.</translation>
    </message>
    <message>
        <source> scores present; 1 score was missing.</source>
        <translation> vorhandenen Werten geschätzt; 1 Wert fehlte.</translation>
    </message>
    <message>
        <source> The confidence interval and the F test are approximate, from the mean squares the variance components imply.</source>
        <translation> Konfidenzintervall und F-Test sind Näherungen aus den mittleren Quadraten, die aus den Varianzkomponenten folgen.</translation>
    </message>
    <message>
        <source>the within-codings mean square divided by the number of raters, for their mean</source>
        <translation>Wurzel des mittleren Quadrats innerhalb der Kodierungen geteilt durch die Zahl der Rater, für ihren Mittelwert</translation>
    </message>
    <message>
        <source>the error mean square divided by the number of raters, for their mean</source>
        <translation>Wurzel des mittleren Fehlerquadrats geteilt durch die Zahl der Rater, für ihren Mittelwert</translation>
    </message>
    <message>
        <source> (McGraw &amp; Wong, 1996), computed with Raterix %1 for </source>
        <translation> (McGraw &amp; Wong, 1996), berechnet mit Raterix %1 für </translation>
    </message>
    <message>
        <source> coding rated by </source>
        <translation> Kodierung, bewertet von </translation>
    </message>
    <message>
        <source> codings rated by </source>
        <translation> Kodierungen, bewertet von </translation>
    </message>
    <message>
        <source> rater.</source>
        <translation> Rater.</translation>
    </message>
    <message>
        <source> raters.</source>
        <translation> Ratern.</translation>
    </message>
    <message>
        <source> (modified large-sample method; Cappelleri &amp; Ting, 2003)</source>
        <translation> (modifiziertes Large-Sample-Verfahren; Cappelleri &amp; Ting, 2003)</translation>
    </message>
    <message>
        <source> reliability (Koo &amp; Li, 2016).</source>
        <translation> Reliabilität (Koo &amp; Li, 2016).</translation>
    </message>
    <message>
        <source> codings, 1 without any score was set aside.</source>
        <translation> Kodierungen wurde 1 ohne jeden Wert ausgeschlossen.</translation>
    </message>
    <message>
        <source>the within-codings mean square, as Weir (2005) recommends</source>
        <translation>Wurzel des mittleren Quadrats innerhalb der Kodierungen nach Weir (2005)</translation>
    </message>
    <message>
        <source>the rater variance plus the error variance (de Vet et al., 2006)</source>
        <translation>Wurzel aus Ratervarianz plus Fehlervarianz (de Vet et al., 2006)</translation>
    </message>
    <message>
        <source>the rater variance plus the error variance divided by the number of raters, for their mean (de Vet et al., 2006)</source>
        <translation>Wurzel aus Ratervarianz plus Fehlervarianz geteilt durch die Zahl der Rater, für ihren Mittelwert (de Vet et al., 2006)</translation>
    </message>
    <message>
        <source>the error mean square, as Weir (2005) recommends</source>
        <translation>Wurzel des mittleren Fehlerquadrats nach Weir (2005)</translation>
    </message>
    <message>
        <source>The standard error of measurement of %1 was SEM = %2 (the square root of %3), and the minimal detectable change was MDC95 = 1.96 x sqrt(2) x SEM = %4.</source>
        <translation>Der Standardmessfehler von %1 betrug SEM = %2 (%3), die kleinste nachweisbare Veränderung MDC95 = 1,96 x sqrt(2) x SEM = %4.</translation>
    </message>
</context>
<context>
    <name>ICCMethods (before reliability)</name>
    <message>
        <source>poor</source>
        <translation>schlechte</translation>
    </message>
    <message>
        <source>moderate</source>
        <translation>mäßige</translation>
    </message>
    <message>
        <source>good</source>
        <translation>gute</translation>
    </message>
    <message>
        <source>excellent</source>
        <translation>ausgezeichnete</translation>
    </message>
</context>
<context>
    <name>ICCReport</name>
    <message>
        <source>ICC not adjusted / Absolute Agreement</source>
        <translation>Unjustierter ICC / Strenge Übereinstimmung</translation>
    </message>
    <message>
        <source>Strict calculation of scores</source>
        <translation>Strenge Beurteilung der Kodierungen</translation>
    </message>
    <message>
        <source>ICC adjusted / Consistency</source>
        <translation>Justierter ICC / Ausgeglichene Übereinstimmung</translation>
    </message>
    <message>
        <source>The mean score differences will be removed from the error variance.</source>
        <translation>Der Mittelwertunterschied der Kodierungen wird aus der Fehlervarianz herausgerechnet.</translation>
    </message>
    <message>
        <source>Scores of strict and mild raters will be adjusted.</source>
        <translation>Kodierungen strenger und milder Beurteiler werden einander angeglichen.</translation>
    </message>
    <message>
        <source>* Legend:</source>
        <translation>* Legende:</translation>
    </message>
    <message>
        <source>1) Single scorings: The estimator is the same, whether an interaction effect is present or not.</source>
        <translation>1) Einzelbeurteilungen: Die Schätzung ist dieselbe, unabhängig davon, ob ein Wechselwirkungseffekt vorliegt oder nicht.</translation>
    </message>
    <message>
        <source>2) Average scorings: The estimate is computed assuming no interaction effect is present.</source>
        <translation>2) Durchschnittliche Beurteilungen: Es wird angenommen, dass kein Wechselwirkungseffekt zwischen den Ratern vorliegt.</translation>
    </message>
    <message>
        <source>Incomplete table: </source>
        <translation>Unvollständige Tabelle: </translation>
    </message>
    <message>
        <source> empty coding set aside</source>
        <translation> leere Kodierung ausgelassen</translation>
    </message>
    <message>
        <source> empty codings set aside</source>
        <translation> leere Kodierungen ausgelassen</translation>
    </message>
    <message>
        <source> empty rater set aside</source>
        <translation> leerer Rater ausgelassen</translation>
    </message>
    <message>
        <source> empty raters set aside</source>
        <translation> leere Rater ausgelassen</translation>
    </message>
    <message>
        <source> of </source>
        <translation> von </translation>
    </message>
    <message>
        <source> scores missing</source>
        <translation> Werten fehlen</translation>
    </message>
    <message>
        <source>ICCs estimated by REML from all </source>
        <translation>ICCs per REML aus allen </translation>
    </message>
    <message>
        <source> scores</source>
        <translation> Werte</translation>
    </message>
    <message>
        <source>ICCs from the analysis of variance of the remaining </source>
        <translation>ICCs aus der Varianzanalyse der übrigen </translation>
    </message>
    <message>
        <source>the ICCs cannot be estimated: </source>
        <translation>die ICCs können nicht geschätzt werden: </translation>
    </message>
</context>
<context>
    <name>ICCReport (REML)</name>
    <message>
        <source> scores</source>
        <translation> Werten geschätzt</translation>
    </message>
</context>
<context>
    <name>ICCReport (one score)</name>
    <message>
        <source> scores missing</source>
        <translation> Wert fehlt</translation>
    </message>
</context>
<context>
    <name>ICCReportDocument</name>
    <message>
        <source>Inter-rater reliability report</source>
        <translation>Bericht zur Interrater-Reliabilität</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Daten</translation>
    </message>
    <message>
        <source>Codings</source>
        <translation>Kodierungen</translation>
    </message>
    <message>
        <source>Raters</source>
        <translation>Rater</translation>
    </message>
    <message>
        <source>Missing scores</source>
        <translation>Fehlende Werte</translation>
    </message>
    <message>
        <source>Codings set aside</source>
        <translation>Ausgeschlossene Kodierungen</translation>
    </message>
    <message>
        <source>Raters without scores</source>
        <translation>Rater ohne Werte</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>none</source>
        <translation>keine</translation>
    </message>
    <message>
        <source>ICC report</source>
        <translation>ICC-Bericht</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>Plots</source>
        <translation>Diagramme</translation>
    </message>
    <message>
        <source>Methods paragraph</source>
        <translation>Methodenabsatz</translation>
    </message>
    <message>
        <source>References</source>
        <translation>Literatur</translation>
    </message>
    <message>
        <source>Chosen form</source>
        <translation>Gewählte Form</translation>
    </message>
    <message>
        <source>Estimation</source>
        <translation>Schätzung</translation>
    </message>
    <message>
        <source>analysis of variance</source>
        <translation>Varianzanalyse</translation>
    </message>
    <message>
        <source>restricted maximum likelihood (REML)</source>
        <translation>Restricted Maximum Likelihood (REML)</translation>
    </message>
    <message>
        <source>Agreement on the scores as categories</source>
        <translation>Übereinstimmung der Werte als Kategorien</translation>
    </message>
</context>
<context>
    <name>ImportDlg</name>
    <message>
        <source>Import %1</source>
        <translation>%1 importieren</translation>
    </message>
    <message>
        <source>S&amp;heet:</source>
        <translation>&amp;Tabellenblatt:</translation>
    </message>
    <message>
        <source>&amp;Layout:</source>
        <translation>&amp;Anordnung:</translation>
    </message>
    <message>
        <source>Wide: one row per coding, one column per rater</source>
        <translation>Breit: eine Zeile je Kodierung, eine Spalte je Rater</translation>
    </message>
    <message>
        <source>Transposed: one row per rater, one column per coding</source>
        <translation>Transponiert: eine Zeile je Rater, eine Spalte je Kodierung</translation>
    </message>
    <message>
        <source>Long: one row per score (coding, rater, score)</source>
        <translation>Lang: eine Zeile je Wert (Kodierung, Rater, Wert)</translation>
    </message>
    <message>
        <source>&amp;Header row:</source>
        <translation>&amp;Kopfzeile:</translation>
    </message>
    <message>
        <source>La&amp;bel column:</source>
        <translation>&amp;Bezeichnungsspalte:</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatisch</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nein</translation>
    </message>
    <message>
        <source>&amp;Delimiter:</source>
        <translation>T&amp;rennzeichen:</translation>
    </message>
    <message>
        <source>Comma (,)</source>
        <translation>Komma (,)</translation>
    </message>
    <message>
        <source>Semicolon (;)</source>
        <translation>Semikolon (;)</translation>
    </message>
    <message>
        <source>Tab</source>
        <translation>Tabulator</translation>
    </message>
    <message>
        <source>Decimal &amp;separator:</source>
        <translation>&amp;Dezimaltrennzeichen:</translation>
    </message>
    <message>
        <source>Point (.)</source>
        <translation>Punkt (.)</translation>
    </message>
    <message>
        <source>&amp;Coding column:</source>
        <translation>Spalte der K&amp;odierungen:</translation>
    </message>
    <message>
        <source>&amp;Rater column:</source>
        <translation>Spalte der R&amp;ater:</translation>
    </message>
    <message>
        <source>Sc&amp;ore column:</source>
        <translation>Spalte der &amp;Werte:</translation>
    </message>
    <message>
        <source>&amp;Item column:</source>
        <translation>Spalte der &amp;Items:</translation>
    </message>
    <message>
        <source>(none)</source>
        <translation>(keine)</translation>
    </message>
    <message>
        <source>All sheets as items</source>
        <translation>Alle Blätter als Items</translation>
    </message>
    <message>
        <source>Items: %1. The preview shows “%2”.</source>
        <translation>Items: %1. Die Vorschau zeigt „%2“.</translation>
    </message>
    <message>
        <source>Column %1</source>
        <translation>Spalte %1</translation>
    </message>
    <message>
        <source>Preview of the first %1 codings:</source>
        <translation>Vorschau der ersten %1 Kodierungen:</translation>
    </message>
    <message>
        <source>Codings: %1, raters: %2</source>
        <translation>Kodierungen: %1, Rater: %2</translation>
    </message>
    <message>
        <source>In the first %1 lines (the preview reads no further): codings: %2, raters: %3</source>
        <translation>In den ersten %1 Zeilen (weiter liest die Vorschau nicht): Kodierungen: %2, Rater: %3</translation>
    </message>
    <message>
        <source>Reading the file was cancelled. Choose again to read it.</source>
        <translation>Das Lesen der Datei wurde abgebrochen. Wählen Sie erneut, um sie zu lesen.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>ItemBatch</name>
    <message>
        <source>Item</source>
        <translation>Item</translation>
    </message>
    <message>
        <source>Codings</source>
        <translation>Kodierungen</translation>
    </message>
    <message>
        <source>Raters</source>
        <translation>Rater</translation>
    </message>
    <message>
        <source>Missing</source>
        <translation>Fehlend</translation>
    </message>
    <message>
        <source>Method</source>
        <translation>Methode</translation>
    </message>
    <message>
        <source>SEM</source>
        <translation>SEM</translation>
    </message>
    <message>
        <source>MDC95</source>
        <translation>MDC95</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Hinweis</translation>
    </message>
    <message>
        <source>not computed: </source>
        <translation>nicht berechnet: </translation>
    </message>
    <message>
        <source>1.96 x sqrt(2)</source>
        <translation>1,96 x sqrt(2)</translation>
    </message>
    <message>
        <source>SE</source>
        <translation>SE</translation>
    </message>
    <message>
        <source>the input holds no item</source>
        <translation>die Eingabe enthält kein Item</translation>
    </message>
    <message>
        <source>no item could be computed</source>
        <translation>kein Item konnte berechnet werden</translation>
    </message>
</context>
<context>
    <name>ItemResults</name>
    <message>
        <source>The ICC cannot be estimated for this table: %1.</source>
        <translation>Der ICC ist für diese Tabelle nicht schätzbar: %1.</translation>
    </message>
</context>
<context>
    <name>ItemSet</name>
    <message>
        <source>not enough memory to compute this table</source>
        <translation>nicht genug Speicher für diese Tabelle</translation>
    </message>
</context>
<context>
    <name>ItemSplit</name>
    <message>
        <source>has no column &apos;%1&apos; in its header row</source>
        <translation>hat keine Spalte &apos;%1&apos; in ihrer Kopfzeile</translation>
    </message>
</context>
<context>
    <name>ItemsView</name>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Export as CSV...</source>
        <translation>Als CSV exportieren...</translation>
    </message>
    <message>
        <source>Item</source>
        <translation>Item</translation>
    </message>
    <message>
        <source>Codings</source>
        <translation>Kodierungen</translation>
    </message>
    <message>
        <source>Raters</source>
        <translation>Rater</translation>
    </message>
    <message>
        <source>Missing</source>
        <translation>Fehlend</translation>
    </message>
    <message>
        <source>Method</source>
        <translation>Methode</translation>
    </message>
    <message>
        <source>%1 [CI]</source>
        <translation>%1 [KI]</translation>
    </message>
    <message>
        <source>SEM</source>
        <translation>SEM</translation>
    </message>
    <message>
        <source>MDC95</source>
        <translation>MDC95</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Hinweis</translation>
    </message>
    <message>
        <source>SEM = %1</source>
        <translation>SEM = %1</translation>
    </message>
</context>
<context>
    <name>LongTable</name>
    <message>
        <source>the coding or the rater of this score is missing</source>
        <translation>die Kodierung oder der Bewerter dieses Werts fehlt</translation>
    </message>
    <message>
        <source>both give a score for coding &apos;%1&apos; and rater &apos;%2&apos;</source>
        <translation>beide geben einen Wert für Kodierung &apos;%1&apos; und Bewerter &apos;%2&apos; an</translation>
    </message>
</context>
<context>
    <name>MeasurementErrorDetails</name>
    <message>
        <source>Measurement error: SEM from the variance each form counts as error (consistency: Weir, 2005; absolute agreement: de Vet et al., 2006, the rater variance included); MDC95 = 1.96 x sqrt(2) x SEM</source>
        <translation>Messfehler: SEM aus der Varianz, die die Form als Fehler zählt (Konsistenz: Weir, 2005; absolute Übereinstimmung: de Vet et al., 2006, samt Ratervarianz); MDC95 = 1,96 x sqrt(2) x SEM</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>SEM</source>
        <translation>SEM</translation>
    </message>
    <message>
        <source>SEM from</source>
        <translation>SEM aus</translation>
    </message>
    <message>
        <source>SEM = SD x sqrt(1 - ICC)</source>
        <translation>SEM = SD x sqrt(1 - ICC)</translation>
    </message>
    <message>
        <source>MDC95</source>
        <translation>MDC95</translation>
    </message>
    <message>
        <source>sqrt(MSW)</source>
        <translation>sqrt(MQW)</translation>
    </message>
    <message>
        <source>sqrt(MSW / k&apos;)</source>
        <translation>sqrt(MQW / k&apos;)</translation>
    </message>
    <message>
        <source>sqrt(rater variance + error variance)</source>
        <translation>sqrt(Ratervarianz + Fehlervarianz)</translation>
    </message>
    <message>
        <source>sqrt((rater variance + error variance) / k&apos;)</source>
        <translation>sqrt((Ratervarianz + Fehlervarianz) / k&apos;)</translation>
    </message>
    <message>
        <source>sqrt(MSE)</source>
        <translation>sqrt(MQE)</translation>
    </message>
    <message>
        <source>sqrt(MSE / k&apos;)</source>
        <translation>sqrt(MQE / k&apos;)</translation>
    </message>
</context>
<context>
    <name>NoticeBar</name>
    <message>
        <source>The clipboard holds no scores.</source>
        <translation>Die Zwischenablage enthält keine Werte.</translation>
    </message>
    <message>
        <source>The file holds no scores.</source>
        <translation>Die Datei enthält keine Werte.</translation>
    </message>
    <message>
        <source>The first line was taken as the rater names.</source>
        <translation>Die erste Zeile wurde als Namen der Rater übernommen.</translation>
    </message>
    <message>
        <source>The first column was taken as the coding names.</source>
        <translation>Die erste Spalte wurde als Namen der Kodierungen übernommen.</translation>
    </message>
    <message>
        <source>The scores were read with “%1” as the decimal separator.</source>
        <translation>Die Werte wurden mit „%1“ als Dezimaltrennzeichen gelesen.</translation>
    </message>
    <message>
        <source>The first column counts up one by one and was kept as scores.</source>
        <translation>Die erste Spalte zählt fortlaufend und wurde als Werte behalten.</translation>
    </message>
    <message>
        <source>Use first column as labels</source>
        <translation>Erste Spalte als Bezeichnungen verwenden</translation>
    </message>
    <message>
        <source>Read as plain scores</source>
        <translation>Als reine Werte lesen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>“%1” is not a number; the cell keeps its score. Delete empties a cell.</source>
        <translation>„%1“ ist keine Zahl; die Zelle behält ihren Wert. Entf leert eine Zelle.</translation>
    </message>
    <message>
        <source>The first column counts 1, 2, 3, … under the header and was taken as the coding names.</source>
        <translation>Die erste Spalte zählt unter der Kopfzeile 1, 2, 3, … und wurde als Namen der Kodierungen übernommen.</translation>
    </message>
    <message>
        <source>Keep first column as scores</source>
        <translation>Erste Spalte als Werte behalten</translation>
    </message>
    <message>
        <source>The first line names the columns coding, rater and score: each line below it was read as one score.</source>
        <translation>Die erste Zeile benennt die Spalten Kodierung, Rater und Wert: Jede Zeile darunter wurde als ein Wert gelesen.</translation>
    </message>
    <message>
        <source>The names in the pasted block were left out: cells take scores only. To paste a table with its names, paste from its top-left cell.</source>
        <translation>Die Namen im eingefügten Block wurden weggelassen: Zellen nehmen nur Werte auf. Eine Tabelle mit ihren Namen fügen Sie ab ihrer Zelle oben links ein.</translation>
    </message>
    <message>
        <source>The last column holds the averages of the other columns, as the grid&apos;s Avg column does, and was set aside.</source>
        <translation>Die letzte Spalte enthält die Mittelwerte der anderen Spalten, wie die Mittelwertspalte des Rasters, und wurde beiseitegelassen.</translation>
    </message>
    <message>
        <source>The last row holds the averages of the other rows, as the grid&apos;s Avg row does, and was set aside.</source>
        <translation>Die letzte Zeile enthält die Mittelwerte der anderen Zeilen, wie die Mittelwertzeile des Rasters, und wurde beiseitegelassen.</translation>
    </message>
    <message>
        <source>Keep the averages as scores</source>
        <translation>Mittelwerte als Werte behalten</translation>
    </message>
</context>
<context>
    <name>NumberSpinBox</name>
    <message>
        <source>“%1” is not a number this field takes; it keeps %2.</source>
        <translation>„%1“ ist keine Zahl, die dieses Feld annimmt; es behält %2.</translation>
    </message>
</context>
<context>
    <name>OdsReader</name>
    <message>
        <source>the row is too long</source>
        <translation>die Zeile ist zu lang</translation>
    </message>
</context>
<context>
    <name>OnDemandLibrary</name>
    <message>
        <source>The library %1 is needed for this and cannot be loaded%2.</source>
        <translation>Die Bibliothek %1 wird dafür gebraucht und kann nicht geladen werden%2.</translation>
    </message>
    <message>
        <source>The library %1 lacks %2.</source>
        <translation>Der Bibliothek %1 fehlt %2.</translation>
    </message>
</context>
<context>
    <name>Places</name>
    <message>
        <source>line %1</source>
        <translation>Zeile %1</translation>
    </message>
    <message>
        <source>lines %1 and %2</source>
        <translation>Zeilen %1 und %2</translation>
    </message>
</context>
<context>
    <name>PlotPainter</name>
    <message>
        <source>Rater %1</source>
        <translation>Rater %1</translation>
    </message>
    <message>
        <source>Every %1th coding shown: %2 of %3</source>
        <translation>Jede %1. Kodierung gezeigt: %2 von %3</translation>
    </message>
    <message>
        <source>%1 of %2 raters drawn</source>
        <translation>%1 von %2 Ratern gezeichnet</translation>
    </message>
    <message>
        <source>No scores to show.</source>
        <translation>Keine Werte zum Anzeigen.</translation>
    </message>
    <message>
        <source>Coding mean</source>
        <translation>Kodierungsmittel</translation>
    </message>
    <message>
        <source>Codings (ordered as chosen)</source>
        <translation>Kodierungen (in gewählter Reihenfolge)</translation>
    </message>
    <message>
        <source>Score</source>
        <translation>Wert</translation>
    </message>
    <message>
        <source>Coding %1: mean %2</source>
        <translation>Kodierung %1: Mittel %2</translation>
    </message>
    <message>
        <source>mean of the others</source>
        <translation>Mittel der anderen</translation>
    </message>
    <message>
        <source>; n = %1 codings; %2 outside the limits of agreement</source>
        <translation>; n = %1 Kodierungen; %2 außerhalb der Übereinstimmungsgrenzen</translation>
    </message>
    <message>
        <source>; %1 of %2 points shown (even sample)</source>
        <translation>; %1 von %2 Punkten gezeigt (gleichmäßige Stichprobe)</translation>
    </message>
    <message>
        <source>Fewer than 2 codings scored by both: no limits of agreement.</source>
        <translation>Weniger als 2 von beiden bewertete Kodierungen: keine Übereinstimmungsgrenzen.</translation>
    </message>
    <message>
        <source>Mean of %1 and %2</source>
        <translation>Mittel aus %1 und %2</translation>
    </message>
    <message>
        <source>Difference</source>
        <translation>Differenz</translation>
    </message>
    <message>
        <source>Bias</source>
        <translation>Bias</translation>
    </message>
    <message>
        <source>Coding %1: mean %2, difference %3</source>
        <translation>Kodierung %1: Mittel %2, Differenz %3</translation>
    </message>
    <message>
        <source>%1% confidence intervals; bands after Koo and Li (2016)</source>
        <translation>%1%-Konfidenzintervalle; Bereiche nach Koo und Li (2016)</translation>
    </message>
    <message>
        <source>poor</source>
        <translation>schlecht</translation>
    </message>
    <message>
        <source>moderate</source>
        <translation>mäßig</translation>
    </message>
    <message>
        <source>good</source>
        <translation>gut</translation>
    </message>
    <message>
        <source>excellent</source>
        <translation>ausgezeichnet</translation>
    </message>
    <message>
        <source>undefined</source>
        <translation>nicht definiert</translation>
    </message>
    <message>
        <source>Rater profile</source>
        <translation>Rater-Profil</translation>
    </message>
    <message>
        <source>Bland-Altman plot</source>
        <translation>Bland-Altman-Diagramm</translation>
    </message>
    <message>
        <source>ICC forms with confidence intervals</source>
        <translation>ICC-Formen mit Konfidenzintervallen</translation>
    </message>
    <message>
        <source>%1, coding %2: %3</source>
        <translation>%1, Kodierung %2: %3</translation>
    </message>
    <message>
        <source>%1 %2, %3% CI %4 to %5</source>
        <translation>%1 %2, %3% CI %4 bis %5</translation>
    </message>
    <message>
        <source>, %1% CI %2 to %3</source>
        <translation>, %1% CI %2 bis %3</translation>
    </message>
    <message>
        <source>+%1 SD</source>
        <translation>+%1 SD</translation>
    </message>
    <message>
        <source>−%1 SD</source>
        <translation>−%1 SD</translation>
    </message>
    <message>
        <source>ICC</source>
        <translation>ICC</translation>
    </message>
</context>
<context>
    <name>PlotsView</name>
    <message>
        <source>Plot:</source>
        <translation>Diagramm:</translation>
    </message>
    <message>
        <source>Rater profile</source>
        <translation>Rater-Profil</translation>
    </message>
    <message>
        <source>Bland-Altman</source>
        <translation>Bland-Altman</translation>
    </message>
    <message>
        <source>ICC forest</source>
        <translation>ICC-Forest-Plot</translation>
    </message>
    <message>
        <source>Order:</source>
        <translation>Reihenfolge:</translation>
    </message>
    <message>
        <source>by coding mean</source>
        <translation>nach Kodierungsmittel</translation>
    </message>
    <message>
        <source>as in the table</source>
        <translation>wie in der Tabelle</translation>
    </message>
    <message>
        <source>Raters:</source>
        <translation>Rater:</translation>
    </message>
    <message>
        <source>mean of the others</source>
        <translation>Mittel der anderen</translation>
    </message>
    <message>
        <source>Export PNG...</source>
        <translation>Als PNG exportieren...</translation>
    </message>
    <message>
        <source>Export SVG...</source>
        <translation>Als SVG exportieren...</translation>
    </message>
    <message>
        <source>Copy as image</source>
        <translation>Als Bild kopieren</translation>
    </message>
    <message>
        <source>Export plot as SVG</source>
        <translation>Diagramm als SVG exportieren</translation>
    </message>
    <message>
        <source>Export plot as PNG</source>
        <translation>Diagramm als PNG exportieren</translation>
    </message>
    <message>
        <source>The file could not be written.</source>
        <translation>Die Datei konnte nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>Rater %1</source>
        <translation>Rater %1</translation>
    </message>
</context>
<context>
    <name>RatingDocument</name>
    <message>
        <source>There is not enough memory for this table.</source>
        <translation>Für diese Tabelle reicht der Speicher nicht.</translation>
    </message>
    <message>
        <source>There is not enough memory for the details.</source>
        <translation>Für die Details reicht der Speicher nicht.</translation>
    </message>
    <message>
        <source>the table holds no scores to save</source>
        <translation>die Tabelle enthält keine Werte zum Speichern</translation>
    </message>
</context>
<context>
    <name>RatingFileError</name>
    <message>
        <source>sheet &apos;%1&apos;, cell %2</source>
        <translation>Blatt &apos;%1&apos;, Zelle %2</translation>
    </message>
    <message>
        <source>sheet &apos;%1&apos;, rows %2 and %3</source>
        <translation>Blatt &apos;%1&apos;, Zeilen %2 und %3</translation>
    </message>
</context>
<context>
    <name>RatingFileOpen</name>
    <message>
        <source>holds no scores</source>
        <translation>enthält keine Werte</translation>
    </message>
</context>
<context>
    <name>RatingFileReader</name>
    <message>
        <source>an XLSX workbook</source>
        <translation>eine XLSX-Arbeitsmappe</translation>
    </message>
    <message>
        <source>an ODS spreadsheet</source>
        <translation>eine ODS-Tabelle</translation>
    </message>
    <message>
        <source>not an XLSX workbook</source>
        <translation>keine XLSX-Arbeitsmappe</translation>
    </message>
    <message>
        <source>not an ODS spreadsheet</source>
        <translation>keine ODS-Tabelle</translation>
    </message>
    <message>
        <source>is empty, </source>
        <translation>ist leer, </translation>
    </message>
    <message>
        <source>is a text file, </source>
        <translation>ist eine Textdatei, </translation>
    </message>
    <message>
        <source>is neither a text file nor </source>
        <translation>ist weder eine Textdatei noch </translation>
    </message>
    <message>
        <source>is a zip archive but neither an XLSX nor an ODS workbook</source>
        <translation>ist ein Zip-Archiv, aber weder eine XLSX- noch eine ODS-Arbeitsmappe</translation>
    </message>
    <message>
        <source>is an old Excel 97-2003 workbook; save it as .xlsx, .ods or .csv</source>
        <translation>ist eine alte Excel-97-2003-Arbeitsmappe; speichern Sie sie als .xlsx, .ods oder .csv</translation>
    </message>
</context>
<context>
    <name>RatingFileWriter</name>
    <message>
        <source>has no extension of a format to write (.csv, .tsv, .xlsx)</source>
        <translation>hat keine Endung eines schreibbaren Formats (.csv, .tsv, .xlsx)</translation>
    </message>
    <message>
        <source>cannot be written (%1)</source>
        <translation>kann nicht geschrieben werden (%1)</translation>
    </message>
    <message>
        <source>Coding</source>
        <translation>Kodierung</translation>
    </message>
</context>
<context>
    <name>SheetGridBuilder</name>
    <message>
        <source>the cells are not in reading order</source>
        <translation>die Zellen stehen nicht in Lesereihenfolge</translation>
    </message>
    <message>
        <source>the sheet holds more than %1 cells</source>
        <translation>das Blatt enthält mehr als %1 Zellen</translation>
    </message>
    <message>
        <source>the sheet has more than %1 rows</source>
        <translation>das Blatt hat mehr als %1 Zeilen</translation>
    </message>
</context>
<context>
    <name>StudyPlanDetails</name>
    <message>
        <source>Planning: codings needed for the confidence interval of an ICC</source>
        <translation>Planung: benötigte Kodierungen für das Konfidenzintervall eines ICC</translation>
    </message>
    <message>
        <source>Expected ICC: </source>
        <translation>Erwarteter ICC: </translation>
    </message>
    <message>
        <source>, raters k = </source>
        <translation>, Rater k = </translation>
    </message>
    <message>
        <source>, confidence level </source>
        <translation>, Konfidenzniveau </translation>
    </message>
    <message>
        <source>Codings needed for a CI width of </source>
        <translation>Benötigte Kodierungen für eine KI-Breite von </translation>
    </message>
    <message>
        <source>: </source>
        <translation>: </translation>
    </message>
    <message>
        <source>Expected CI width with </source>
        <translation>Erwartete KI-Breite mit </translation>
    </message>
    <message>
        <source> codings: </source>
        <translation> Kodierungen: </translation>
    </message>
    <message>
        <source>Raters</source>
        <translation>Rater</translation>
    </message>
    <message>
        <source>Codings needed</source>
        <translation>Benötigte Kodierungen</translation>
    </message>
    <message>
        <source>Scores</source>
        <translation>Werte</translation>
    </message>
    <message>
        <source>After Bonett (2002), Stat Med 21(9): n = 8 z^2 (1 - ICC)^2 (1 + (k - 1) ICC)^2 / (k (k - 1) w^2) + 1, rounded up.</source>
        <translation>Nach Bonett (2002), Stat Med 21(9): n = 8 z^2 (1 - ICC)^2 (1 + (k - 1) ICC)^2 / (k (k - 1) w^2) + 1, aufgerundet.</translation>
    </message>
    <message>
        <source>For 2 raters and an expected ICC of 0.7 or more, 5 x ICC codings are added, as Bonett advises.</source>
        <translation>Für 2 Rater und einen erwarteten ICC ab 0,7 kommen 5 x ICC Kodierungen hinzu, wie Bonett empfiehlt.</translation>
    </message>
    <message>
        <source>undefined</source>
        <translation>nicht definiert</translation>
    </message>
</context>
<context>
    <name>StudyPlanDlg</name>
    <message>
        <source>Plan a study</source>
        <translation>Studie planen</translation>
    </message>
    <message>
        <source>&amp;Expected ICC:</source>
        <translation>&amp;Erwarteter ICC:</translation>
    </message>
    <message>
        <source>&amp;Raters:</source>
        <translation>&amp;Rater:</translation>
    </message>
    <message>
        <source>&amp;Width of the confidence interval:</source>
        <translation>&amp;Breite des Konfidenzintervalls:</translation>
    </message>
    <message>
        <source>Confidence &amp;level:</source>
        <translation>&amp;Konfidenzniveau:</translation>
    </message>
    <message>
        <source>Expected width for &amp;codings (0: none):</source>
        <translation>Erwartete Breite für &amp;Kodierungen (0: keine):</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>TFormCreateTable</name>
    <message>
        <source>Create Table</source>
        <translation>Create Table</translation>
    </message>
    <message>
        <source>#Rater</source>
        <translation>#Rater</translation>
    </message>
    <message>
        <source>#Coding</source>
        <translation>#Coding</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>TFormMain</name>
    <message>
        <source>&amp;Settings</source>
        <translation>&amp;Einstellungen</translation>
    </message>
    <message>
        <source>&amp;Recalcuate</source>
        <translation>&amp;Neu berechnen</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>Create &amp;even structured test data</source>
        <translation>&amp;Gleichförmige Testdaten erzeugen</translation>
    </message>
    <message>
        <source>Create &amp;random test data</source>
        <translation>&amp;Zufällige Testdaten erzeugen</translation>
    </message>
    <message>
        <source>Create &amp;individual table</source>
        <translation>&amp;Individuelle Tabelle erzeugen</translation>
    </message>
    <message>
        <source>&amp;Paste data from clipboard</source>
        <translation>Daten aus Zwischenablage &amp;einfügen</translation>
    </message>
    <message>
        <source>&amp;Copy data to clipboard</source>
        <translation>Daten in Zwischenablage &amp;kopieren</translation>
    </message>
    <message>
        <source>Copy r&amp;esults to clipboard</source>
        <translation>E&amp;rgebnisse in Zwischenablage kopieren</translation>
    </message>
    <message>
        <source>Copy detai&amp;ls to clipboard</source>
        <translation>&amp;Details in Zwischenablage kopieren</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>Ü&amp;ber</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>Re&amp;do</source>
        <translation>&amp;Wiederherstellen</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>Ö&amp;ffnen...</translation>
    </message>
    <message>
        <source>Sa&amp;ve</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Speichern &amp;unter...</translation>
    </message>
    <message>
        <source>Rater %1, coding %2: &quot;%3&quot; is a number too large to be used. Nothing was changed.</source>
        <translation>Rater %1, Kodierung %2: „%3“ ist eine zu große Zahl. Es wurde nichts geändert.</translation>
    </message>
    <message>
        <source>There is not enough memory for this table.</source>
        <translation>Für diese Tabelle reicht der Speicher nicht.</translation>
    </message>
    <message>
        <source>An unknown error occurred.</source>
        <translation>Ein unbekannter Fehler ist aufgetreten.</translation>
    </message>
    <message>
        <source>The table is too large to keep a copy of for undo. Replace it without a way back?</source>
        <translation>Die Tabelle ist zu groß, um eine Kopie zum Rückgängigmachen zu behalten. Ohne Rückweg ersetzen?</translation>
    </message>
    <message>
        <source>Reading %1…</source>
        <translation>%1 wird gelesen …</translation>
    </message>
    <message>
        <source>The calculation was cancelled. Press F9 to compute again.</source>
        <translation>Die Berechnung wurde abgebrochen. Mit F9 erneut berechnen.</translation>
    </message>
    <message>
        <source>Computing the ICCs…</source>
        <translation>Die ICCs werden berechnet …</translation>
    </message>
    <message>
        <source>Results</source>
        <translation>Ergebnisse</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>Confidence level:</source>
        <translation>Konfidenzniveau:</translation>
    </message>
    <message>
        <source>none</source>
        <translation>keine</translation>
    </message>
    <message>
        <source>identity</source>
        <translation>Identität</translation>
    </message>
    <message>
        <source>linear</source>
        <translation>linear</translation>
    </message>
    <message>
        <source>quadratic</source>
        <translation>quadratisch</translation>
    </message>
    <message>
        <source>ordinal</source>
        <translation>ordinal</translation>
    </message>
    <message>
        <source>radical</source>
        <translation>radikal</translation>
    </message>
    <message>
        <source>ratio</source>
        <translation>Verhältnis</translation>
    </message>
    <message>
        <source>circular</source>
        <translation>zirkulär</translation>
    </message>
    <message>
        <source>bipolar</source>
        <translation>bipolar</translation>
    </message>
    <message>
        <source>by value</source>
        <translation>nach Wert</translation>
    </message>
    <message>
        <source>by rank</source>
        <translation>nach Rang</translation>
    </message>
    <message>
        <source>Agreement</source>
        <translation>Übereinstimmung</translation>
    </message>
    <message>
        <source>Copy agreement to clipboard</source>
        <translation>Übereinstimmung in Zwischenablage kopieren</translation>
    </message>
    <message>
        <source>&amp;Weights:</source>
        <translation>&amp;Gewichte:</translation>
    </message>
    <message>
        <source>&amp;Population:</source>
        <translation>&amp;Grundgesamtheit:</translation>
    </message>
    <message>
        <source>infinite</source>
        <translation>unendlich</translation>
    </message>
    <message>
        <source>The number of codings the table&apos;s codings were drawn from</source>
        <translation>Die Zahl der Kodierungen, aus denen die der Tabelle gezogen wurden</translation>
    </message>
    <message>
        <source>The population holds fewer codings than the table has with a score: raise it, or set it to infinite.</source>
        <translation>Die Grundgesamtheit hat weniger Kodierungen, als die Tabelle mit Werten hat: erhöhen Sie sie oder setzen Sie sie auf unendlich.</translation>
    </message>
    <message>
        <source>There is not enough memory for the agreement.</source>
        <translation>Für die Übereinstimmung reicht der Speicher nicht.</translation>
    </message>
    <message>
        <source>Plots</source>
        <translation>Diagramme</translation>
    </message>
    <message>
        <source>Methods</source>
        <translation>Methoden</translation>
    </message>
    <message>
        <source>Form guide...</source>
        <translation>Formwahl-Hilfe...</translation>
    </message>
    <message>
        <source>Copy methods paragraph</source>
        <translation>Methodenabsatz kopieren</translation>
    </message>
    <message>
        <source>Export report...</source>
        <translation>Bericht exportieren...</translation>
    </message>
    <message>
        <source>Print...</source>
        <translation>Drucken...</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>With the measurement error (SEM, MDC95)</source>
        <translation>Mit dem Messfehler (SEM, MDC95)</translation>
    </message>
    <message>
        <source>Form: &lt;b&gt;%1&lt;/b&gt; – %2</source>
        <translation>Form: &lt;b&gt;%1&lt;/b&gt; – %2</translation>
    </message>
    <message>
        <source>Export report</source>
        <translation>Bericht exportieren</translation>
    </message>
    <message>
        <source>The report could not be written.</source>
        <translation>Der Bericht konnte nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>&amp;Item:</source>
        <translation>&amp;Item:</translation>
    </message>
    <message>
        <source>Items</source>
        <translation>Items</translation>
    </message>
    <message>
        <source>Computing the items...</source>
        <translation>Die Items werden berechnet...</translation>
    </message>
    <message>
        <source>%1 could not be written: %2</source>
        <translation>%1 konnte nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>Export the items as CSV</source>
        <translation>Items als CSV exportieren</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>Datei öffnen</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Speichern unter</translation>
    </message>
    <message>
        <source>The table has been changed. Save the changes?</source>
        <translation>Die Tabelle wurde geändert. Änderungen speichern?</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Verwerfen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Plan a study...</source>
        <translation>Studie planen...</translation>
    </message>
    <message>
        <source>Raterix cannot open &quot;%1&quot;: the file does not exist.</source>
        <translation>Raterix kann „%1“ nicht öffnen: Die Datei existiert nicht.</translation>
    </message>
    <message>
        <source>Raterix cannot open &quot;%1&quot;: it is a folder, not a file.</source>
        <translation>Raterix kann „%1“ nicht öffnen: Das ist ein Ordner, keine Datei.</translation>
    </message>
    <message>
        <source>Raterix cannot open &quot;%1&quot;: the file cannot be read.</source>
        <translation>Raterix kann „%1“ nicht öffnen: Die Datei kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>Rating files</source>
        <translation>Bewertungsdateien</translation>
    </message>
    <message>
        <source>All files</source>
        <translation>Alle Dateien</translation>
    </message>
    <message>
        <source>CSV file</source>
        <translation>CSV-Datei</translation>
    </message>
    <message>
        <source>Tab-separated text</source>
        <translation>Tabulatorgetrennter Text</translation>
    </message>
    <message>
        <source>Excel workbook</source>
        <translation>Excel-Arbeitsmappe</translation>
    </message>
</context>
<context>
    <name>TFormMain (menu)</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Data</source>
        <translation>D&amp;aten</translation>
    </message>
    <message>
        <source>&amp;Test</source>
        <translation>&amp;Test</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>&amp;Über</translation>
    </message>
    <message>
        <source>Open &amp;Recent</source>
        <translation>&amp;Zuletzt geöffnet</translation>
    </message>
</context>
<context>
    <name>TQVInfoForm</name>
    <message>
        <source>DEBUG VERSION</source>
        <translation>DEBUG VERSION</translation>
    </message>
    <message>
        <source>Benchrow Version %1</source>
        <translation>Benchrow Version %1</translation>
    </message>
    <message>
        <source>Program Version %1</source>
        <translation>Program Version %1</translation>
    </message>
    <message>
        <source>© 2015 Quenvar International GmbH. All rights reserved.</source>
        <translation>© 2015 Quenvar International GmbH. All rights reserved.</translation>
    </message>
</context>
<context>
    <name>TSettingsDlg</name>
    <message>
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>TableLayout</name>
    <message>
        <source>the table would have more cells than a table can hold</source>
        <translation>die Tabelle hätte mehr Zellen, als eine Tabelle fassen kann</translation>
    </message>
    <message>
        <source>has no column &apos;%1&apos; in its header row</source>
        <translation>hat keine Spalte &apos;%1&apos; in ihrer Kopfzeile</translation>
    </message>
</context>
<context>
    <name>TableSteps</name>
    <message>
        <source>Paste</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Paste into cells</source>
        <translation>In Zellen einfügen</translation>
    </message>
    <message>
        <source>Edit cells</source>
        <translation>Zellen bearbeiten</translation>
    </message>
    <message>
        <source>Clear cells</source>
        <translation>Zellen leeren</translation>
    </message>
    <message>
        <source>Create table</source>
        <translation>Tabelle erzeugen</translation>
    </message>
    <message>
        <source>Test data</source>
        <translation>Testdaten</translation>
    </message>
    <message>
        <source>Use first column as labels</source>
        <translation>Erste Spalte als Bezeichnungen</translation>
    </message>
    <message>
        <source>Read as plain scores</source>
        <translation>Als reine Werte lesen</translation>
    </message>
    <message>
        <source>Open file</source>
        <translation>Datei öffnen</translation>
    </message>
    <message>
        <source>Keep first column as scores</source>
        <translation>Erste Spalte als Werte</translation>
    </message>
    <message>
        <source>Keep the averages as scores</source>
        <translation>Mittelwerte als Werte</translation>
    </message>
</context>
<context>
    <name>TextInterpretation</name>
    <message>
        <source>: </source>
        <translation>: </translation>
    </message>
</context>
<context>
    <name>XlsxReader</name>
    <message>
        <source>the row number is not valid</source>
        <translation>die Zeilennummer ist ungültig</translation>
    </message>
    <message>
        <source>holds no sheet</source>
        <translation>enthält kein Blatt</translation>
    </message>
    <message>
        <source>the cell reference &apos;%1&apos; is not valid</source>
        <translation>der Zellbezug &apos;%1&apos; ist ungültig</translation>
    </message>
    <message>
        <source>the shared text %1 does not exist</source>
        <translation>der gemeinsame Text %1 existiert nicht</translation>
    </message>
    <message>
        <source>has no sheet &apos;%1&apos; (its sheets: %2)</source>
        <translation>hat kein Blatt &apos;%1&apos; (seine Blätter: %2)</translation>
    </message>
    <message>
        <source>the sheet &apos;%1&apos; has no part in the file</source>
        <translation>das Blatt &apos;%1&apos; hat keinen Teil in der Datei</translation>
    </message>
</context>
<context>
    <name>XmlStream</name>
    <message>
        <source>a document type declaration is refused (entities are never expanded)</source>
        <translation>eine Dokumenttyp-Deklaration wird abgelehnt (Entitäten werden nie aufgelöst)</translation>
    </message>
    <message>
        <source>part &apos;%1&apos;, line %2</source>
        <translation>Teil &apos;%1&apos;, Zeile %2</translation>
    </message>
    <message>
        <source>the XML is not well-formed (%1)</source>
        <translation>das XML ist nicht wohlgeformt (%1)</translation>
    </message>
</context>
<context>
    <name>ZipArchive</name>
    <message>
        <source>is not a readable XLSX or ODS file (%1)</source>
        <translation>ist keine lesbare XLSX- oder ODS-Datei (%1)</translation>
    </message>
    <message>
        <source>the part &apos;%1&apos; unpacks to far more than its packed size; the file is refused as unsafe</source>
        <translation>der Teil &apos;%1&apos; entpackt sich auf ein Vielfaches seiner Größe; die Datei wird als unsicher abgelehnt</translation>
    </message>
</context>
</TS>
