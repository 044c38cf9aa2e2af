; One package from the post office of one city to the airport of the other.
(define (problem logistics-01)
  (:domain logistics)
  (:objects pkg1 - package
            truck1 truck2 - truck
            plane1 - airplane
            port1 port2 - airport
            office1 office2 - location
            city1 city2 - city)
  (:init (in-city port1 city1) (in-city office1 city1)
         (in-city port2 city2) (in-city office2 city2)
         (at truck1 port1) (at truck2 port2)
         (at plane1 port1)
         (at pkg1 office1))
  (:goal (and (at pkg1 port2))))
