// The host's own units file, in the format unit_conversion.h describes.
// Values are the exact legal definitions where there are any (the inch is
// 0.0254 m, the pound 0.45359237 kg, the US gallon 231 cubic inches).
#include "platform/cad/units/unit_conversion.h"

namespace cad {

namespace {

constexpr std::string_view text = R"UNT(; Units for cvunit.

; Length
meter, meters, metre, metres, m = [length]
millimeter, millimeters, millimetre, millimetres, mm = 0.001 meter
centimeter, centimeters, centimetre, centimetres, cm = 0.01 meter
decimeter, decimeters, decimetre, decimetres, dm = 0.1 meter
kilometer, kilometers, kilometre, kilometres, km = 1000 meter
micron, microns, micrometer, micrometers = 0.000001 meter
angstrom, angstroms = 1e-10 meter
inch, inches, in = 0.0254 meter
mil, mils = 0.001 inch
foot, feet, ft = 12 inch
yard, yards, yd = 3 foot
mile, miles, mi = 5280 foot
nautical mile, nautical miles, nmi = 1852 meter
fathom, fathoms = 6 foot
rod, rods, pole, poles, perch, perches = 16.5 foot
chain, chains = 66 foot
furlong, furlongs = 660 foot
point, points, pt = 1/72 inch
pica, picas = 12 point
light year, light years = 9460730472580800 meter
astronomical unit, astronomical units, au = 149597870700 meter

; Area
acre, acres = 43560 foot^2
are, ares = 100 meter^2
hectare, hectares, ha = 10000 meter^2

; Volume
liter, liters, litre, litres, l = 0.001 meter^3
milliliter, milliliters, millilitre, millilitres, ml = 0.001 liter
gallon, gallons, gal = 231 inch^3
quart, quarts, qt = 1/4 gallon
pint, pints = 1/8 gallon
cup, cups = 1/16 gallon
fluid ounce, fluid ounces, floz = 1/128 gallon
barrel, barrels, bbl = 42 gallon

; Mass
kilogram, kilograms, kg = [mass]
gram, grams, g = 0.001 kilogram
milligram, milligrams, mg = 0.000001 kilogram
tonne, tonnes, metric ton, metric tons = 1000 kilogram
pound, pounds, lb, lbs = 0.45359237 kilogram
ounce, ounces, oz = 1/16 pound
grain, grains, gr = 1/7000 pound
stone, stones = 14 pound
ton, tons, short ton, short tons = 2000 pound
long ton, long tons = 2240 pound

; Time
second, seconds, sec, s = [time]
millisecond, milliseconds, ms = 0.001 second
minute, minutes, min = 60 second
hour, hours, hr, h = 3600 second
day, days = 86400 second
week, weeks = 7 day
year, years, yr = 365.25 day

; Angle
radian, radians, rad = [angle]
degree, degrees, deg = 0.017453292519943295 radian
arc minute, arc minutes = 1/60 degree
arc second, arc seconds = 1/3600 degree
grad, grads, gradian, gradians, gon = 0.015707963267948967 radian
circle, circles, revolution, revolutions, turn, turns = 360 degree

; Temperature
kelvin = [temperature]
rankine = 5/9 kelvin
celsius, centigrade = kelvin + 273.15
fahrenheit = 5/9 kelvin + 459.67

; Electricity
ampere, amperes, amp, amps = [current]
coulomb, coulombs = ampere * second

; Amount of substance and light
mole, moles, mol = [amount]
candela, candelas, cd = [luminosity]

; Frequency and speed
hertz, hz = 1 / second
mph = mile / hour
kph = kilometer / hour
knot, knots = 1852 meter / hour

; Force, energy, power, pressure
newton, newtons = kilogram * meter / second^2
dyne, dynes = 0.00001 newton
kilogram force, kgf = 9.80665 newton
pound force, lbf = 4.4482216152605 newton
joule, joules = newton * meter
erg, ergs = 0.0000001 joule
calorie, calories, cal = 4.184 joule
kilocalorie, kilocalories, kcal = 1000 calorie
btu, btus = 1055.05585262 joule
watt, watts, w = joule / second
kilowatt, kilowatts, kw = 1000 watt
kilowatt hour, kilowatt hours, kwh = 3600000 joule
horsepower, hp = 745.69987158227022 watt
volt, volts, v = watt / ampere
ohm, ohms = volt / ampere
pascal, pascals, pa = newton / meter^2
kilopascal, kilopascals, kpa = 1000 pascal
bar, bars = 100000 pascal
atmosphere, atmospheres, atm = 101325 pascal
psi = lbf / inch^2
)UNT";

}  // namespace

std::string_view units_file_text() { return text; }

}  // namespace cad
