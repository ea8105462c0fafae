# Exports the R data sets of the bundled data to CSV files in the directory given as the
# only argument. Needs R with the Debian packages r-cran-maps and r-cran-spdata.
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
