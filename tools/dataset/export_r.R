# Exports the R data sets of the bundled data to CSV files in the directory given as the
# only argument. Needs R with the Debian packages r-cran-maps, r-cran-spdata, r-cran-aer,
# r-cran-dslabs, r-cran-cardata and r-cran-ggplot2.
# Numbers are written with 15 significant digits, so the files are the same on every run.
args <- commandArgs(trailingOnly = TRUE)
if (length(args) != 1) stop("usage: Rscript export_r.R OUTDIR")
out <- args[1]
dir.create(out, showWarnings = FALSE, recursive = TRUE)
options(digits = 15, scipen = 100)
suppressPackageStartupMessages({
  library(maps)
  library(spData)
})
# The versions the committed data set was built from; another version may hold other
# numbers, so the build stops rather than writing a different data set silently.
pinned <- c(maps = "3.4.1", spData = "2.2.1", AER = "1.2.10", dslabs = "0.7.4", carData = "3.0.5",
            ggplot2 = "3.4.1")
for (p in names(pinned)) {
  v <- as.character(packageVersion(p))
  if (v != pinned[[p]]) stop(sprintf("R package %s is %s, the data set needs %s", p, v, pinned[[p]]))
}

put <- function(df, name) {
  write.csv(df, file.path(out, name), row.names = FALSE, quote = TRUE, na = "")
}

# County civilian labour force and unemployment rate (percent), 2009.
data(unemp, package = "maps", envir = environment())
put(unemp[order(unemp$fips), c("fips", "pop", "unemp")], "unemp.csv")

# 1980 presidential election and society, 3107 counties (ratios to the population
# of age 19 and over; income in thousands of dollars per person of that age).
data(elect80, package = "spData", envir = environment())
e <- as.data.frame(elect80@data)
e$FIPS <- as.character(e$FIPS)
put(e[order(e$FIPS), c("FIPS", "pc_turnout", "pc_college", "pc_homeownership", "pc_income")],
    "elect80.csv")

# State median income and people below the poverty level, 2010 and 2015 (ACS).
data(us_states_df, package = "spData", envir = environment())
put(as.data.frame(us_states_df), "us_states_df.csv")

# state.x77 (1970s state facts) with names and postal abbreviations.
x <- as.data.frame(state.x77)
names(x) <- c("population", "income", "illiteracy", "life_exp", "murder", "hs_grad",
              "frost", "area")
put(cbind(name = state.name, abb = state.abb, x), "state_x77.csv")

# USArrests (1973) as published, with the correction that R's documentation gives for
# the urban percentages (Maryland's transcription error and the rounded halves).
a <- USArrests
a["Maryland", "UrbanPop"] <- 76.6
up <- c("Colorado", "Florida", "Mississippi", "Wyoming")
down <- c("Nebraska", "Pennsylvania")
a[up, "UrbanPop"] <- a[up, "UrbanPop"] + 0.5
a[down, "UrbanPop"] <- a[down, "UrbanPop"] - 0.5
put(cbind(name = rownames(a), a), "usarrests.csv")

# State populations 2010 and 2015 (ACS) of the 48 contiguous states and DC; spData keeps
# them in an sf object, of which only the attribute columns are needed.
data(us_states, package = "spData", envir = environment())
us <- as.data.frame(us_states)
put(us[order(us$NAME), c("NAME", "total_pop_10", "total_pop_15")], "us_states.csv")

# AER (Stock and Watson's data): guns and crime 1977-1999, seat belts 1983-1997, traffic
# fatalities 1982-1988 (48 states), cigarettes 1985 and 1995 (48 states). Factors are
# written as their labels.
for (name in c("Guns", "USSeatBelts", "Fatalities", "CigarettesSW")) {
  data(list = name, package = "AER", envir = environment())
  d <- as.data.frame(get(name))
  for (k in names(d)) if (is.factor(d[[k]])) d[[k]] <- as.character(d[[k]])
  put(d, paste0(tolower(name), ".csv"))
}

# dslabs: gun murders 2010, the 2016 presidential election, contagious diseases by year.
data(murders, package = "dslabs", envir = environment())
put(murders, "murders.csv")
data(polls_us_election_2016, package = "dslabs", envir = environment())  # loads the results too
put(results_us_election_2016, "election_2016.csv")
data(us_contagious_diseases, package = "dslabs", envir = environment())
d <- us_contagious_diseases
d$disease <- as.character(d$disease)
d$state <- as.character(d$state)
put(d, "contagious_diseases.csv")

# carData: education figures of the Statistical Abstract of 1992, states by row name.
data(States, package = "carData", envir = environment())
put(cbind(abb = rownames(States), States), "school_states.csv")

# ggplot2's midwest: 437 counties of IL, IN, MI, OH and WI with census figures (of 1990, by
# their values), named but without FIPS codes.
data(midwest, package = "ggplot2", envir = environment())
put(as.data.frame(midwest), "midwest.csv")
